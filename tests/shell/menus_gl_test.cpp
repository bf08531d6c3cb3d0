// The menus as a player reaches them with clicks after the program's start-up, drawn offscreen.
// With ZZ_RENDER_DUMP=<folder> every screen is also written there as a PPM picture.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "framework/gametypes.h"
#include "games/games.h"
#include "platform/window.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tests/support/fakes.h"

namespace {

// Walks the dialogs with ClickElement and, at chosen stops, draws the frame and counts bright
// pixels, so that a screen drawn empty or without its text misses its threshold. The constructor
// does the start-up once, and Draw turns the screen of the moment into a number. The clicks form
// one chain: each needs the dialog that the earlier ones left open, so a step cannot be moved or
// dropped alone.
class MenuScreens : public ::testing::Test {
protected:
    MenuScreens() : folder(true), app(true) {
        InstallTableEngine();
        RegisterGames();
        app.InitDisplay(1024, 768, false);
        // Without GL the fixture stays half built, with no fonts, surfaces or start-up event, so a
        // test must check HasGL itself before it clicks or draws.
        if (!app.HasGL())
            return;
        app.LoadFonts();
        app.LoadSurfaces();
        app.CreateMessageButtons();
        app.Raise(evStartup, 0);
        app.FitDialogsToAspect(true, -1, false);
        app.SetView(1024, 768);
    }

    // The screen after the fades, and the number of bright (text) pixels in the middle of it.
    long Draw(const std::string& name) {
        // Text caught in the middle of a fade could be too dark to count.
        SettleFades(app, clock);
        glClearColor(0.05f, 0.22f, 0.12f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        app.DrawGui();
        int w = 0, h = 0;
        plat::GetClientSize(w, h);
        std::vector<unsigned char> px(static_cast<size_t>(w) * h * 3);
        // The default alignment of 4 would pad rows, for example 3069 bytes to 3072 at a width of
        // 1023, and write past the end of px.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
        if (const char* dump = std::getenv("ZZ_RENDER_DUMP"))
            if (FILE* out = std::fopen((std::string(dump) + "/" + name + ".ppm").c_str(), "wb")) {
                std::fprintf(out, "P6\n%d %d\n255\n", w, h);
                // GL returns the bottom row first, while a PPM starts at the top.
                for (int y = h - 1; y >= 0; --y)
                    std::fwrite(&px[static_cast<size_t>(y) * w * 3], 1, static_cast<size_t>(w) * 3, out);
                std::fclose(out);
            }
        long bright = 0;
        for (int y = h / 5; y < 4 * h / 5; ++y)
            for (int x = w / 8; x < 7 * w / 8; ++x) {
                const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 3];
                // The three channels add up to at most 765; the clear colour reaches only about
                // 100 and is not counted.
                bright += p[0] + p[1] + p[2] > 560 ? 1 : 0;
            }
        return bright;
    }

    // The folder and the clock are declared before app, so they exist when it is built and outlive
    // it.
    TempProgramFolder folder;
    FakeClock clock;
    Tglapp app;
};

TEST_F(MenuScreens, GameMenuOptionsAndDisplayReachedByClicks) {
    if (!app.HasGL())
        GTEST_SKIP() << "no offscreen GL";
    const TShellDialogs& s = ShellDialogs();
    EXPECT_GT(Draw("menu_gamemenu"), 300);
    app.ClickElement(s.gameMenu, s.gameMenuOptions);
    EXPECT_GT(Draw("menu_options"), 300);
    app.ClickElement(s.optionsMenu, s.optionsDisplay);
    EXPECT_GT(Draw("menu_display"), 1000);
    app.ClickElement(s.display, s.displayBack);
    app.ClickElement(s.optionsMenu, s.optionsBack);
    app.ClickElement(s.gameMenu, s.gameMenuExtras);
    // The credits button is found by its place, last but one, and the way back as the last
    // element.
    app.ClickElement(s.extrasMenu, s.extrasMenu > 0 ? app.Dialog(s.extrasMenu)->elementCount - 1 : 0);
    EXPECT_GT(Draw("menu_credits"), 300);
    app.ClickElement(s.credits, 2);
    app.ClickElement(s.extrasMenu, app.Dialog(s.extrasMenu)->elementCount);
    app.ClickElement(s.gameMenu, s.gameMenuNew);
    app.ClickElement(s.newGameMenu, s.newGameSingle);
    // The in-game menu as the menu button opens it over a game.
    cg.SetMenuButtonMode(1);
    app.ClickElement(ShellDialogIds().buttonBar, 1);
    EXPECT_GT(Draw("menu_ingame"), 300);
    app.ClickElement(s.gameRunMenu, app.Dialog(s.gameRunMenu)->elementCount);
    cg.SetMenuButtonMode(0);
    const TGameDialogIds& z = GameDialogs(gtCanasta);
    for (int page = 1; page <= 3; ++page) {
        app.ClickElement(z.optionsDialog, z.tabButtons[page]);
        EXPECT_GT(Draw("menu_zurizud" + std::to_string(page)), 500) << page;
    }
}

}  // namespace
