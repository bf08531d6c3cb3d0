// The menus and option dialogs drawn offscreen as a player sees them after start-up.
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "framework/qlxfonts.h"
#include "platform/window.h"
#include "tests/shell/shellfixture.h"

namespace {

// A copy of the drawn window, three bytes per pixel, with row 0 at the top. Both measuring methods
// take boxes whose right and bottom edges are excluded, and cut them to the picture.
struct Frame {
    int w = 0, h = 0;
    std::vector<unsigned char> px;  // RGB, top-down
    // Share of pixels in a box that differ from the cleared background.
    double Covered(int x0, int y0, int x1, int y1) const {
        long hit = 0, n = 0;
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
                // In a picture 1024 wide, the pixel at x 10, y 2 begins at (2 * 1024 + 10) * 3 =
                // 6174.
                const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 3];
                ++n;
                // 13, 56, 31 is the clear colour used in Show, scaled to bytes: 0.05 * 255 =
                // 12.75, 0.22 * 255 = 56.1 and 0.12 * 255 = 30.6. The two places must change
                // together. The summed difference may reach 24 before a pixel counts as drawn.
                if (std::abs(p[0] - 13) + std::abs(p[1] - 56) + std::abs(p[2] - 31) > 24)
                    ++hit;
            }
        // A box that lies outside the picture has no pixels and yields 0 instead of a division by
        // zero.
        return n ? static_cast<double>(hit) / n : 0;
    }
    // Bright pixels (text) in a box.
    long Bright(int x0, int y0, int x1, int y1) const {
        long hit = 0;
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
                const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 3];
                // The limit is on the sum of the channels: grey 190 gives 570 and counts, full
                // yellow gives 510 and does not.
                hit += p[0] + p[1] + p[2] > 560 ? 1 : 0;
            }
        return hit;
    }
};

class ShellScreens : public ::testing::Test {
protected:
    ShellScreens() : folder(true), app(true) {
        app.InitDisplay(1024, 768, false);
        // Leaves the form without fonts and dialogs, so a test has to ask HasGL before it calls
        // Show.
        if (!app.HasGL())
            return;
        app.LoadFonts();
        app.LoadSurfaces();
        app.CreateMessageButtons();
        app.SetLanguage("deutsch", 1);
        app.LoadFragments();
        app.diagcreate();
        LoadPresetsWithoutState(app);
        app.FitDialogsToAspect(true, -1, false);
        app.SetView(1024, 768);
    }

    // Opens a dialog, lets its fade finish, draws it and returns the picture; the dialog is closed
    // again so that several can be shown in turn.
    Frame Show(int dialog, const std::string& name) {
        app.OpenDialog(dialog);
        SettleFades(app, clock);
        // The clear below wipes what this pass draws; the picture comes from the second pass.
        app.DrawGui();
        glClearColor(0.05f, 0.22f, 0.12f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        app.DrawGui();
        Frame f;
        plat::GetClientSize(f.w, f.h);
        std::vector<unsigned char> up(static_cast<size_t>(f.w) * f.h * 4);
        glReadBuffer(GL_BACK);
        // With four bytes per pixel a row is a multiple of four long, so OpenGL's default pack
        // alignment adds no padding between rows.
        glReadPixels(0, 0, f.w, f.h, GL_RGBA, GL_UNSIGNED_BYTE, up.data());
        f.px.resize(static_cast<size_t>(f.w) * f.h * 3);
        // OpenGL delivers the bottom row first, so the rows are turned over: with a height of 768,
        // row 0 is taken from row 767. The alpha byte is dropped.
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x)
                for (int c = 0; c < 3; ++c)
                    f.px[(static_cast<size_t>(y) * f.w + x) * 3 + c] =
                        up[(static_cast<size_t>(f.h - 1 - y) * f.w + x) * 4 + c];
        // With the variable set to an existing directory, each picture is also written there as a
        // binary PPM. A file that cannot be opened is passed over and does not fail the test.
        if (const char* dump = std::getenv("ZZ_RENDER_DUMP"))
            if (FILE* out = std::fopen((std::string(dump) + "/" + name + ".ppm").c_str(), "wb")) {
                std::fprintf(out, "P6\n%d %d\n255\n", f.w, f.h);
                std::fwrite(f.px.data(), 1, f.px.size(), out);
                std::fclose(out);
            }
        app.CloseDialog(dialog);
        // Finishes the closing fade, so that this dialog does not shine through the next picture.
        SettleFades(app, clock);
        return f;
    }

    TempProgramFolder folder;
    FakeClock clock;
    Tglapp app;
};

TEST_F(ShellScreens, GameMenuAndDisplayOptionsAreDrawn) {
    if (!app.HasGL())
        GTEST_SKIP() << "no offscreen GL";
    const TShellDialogs& s = ShellDialogs();
    const Frame menu = Show(s.gameMenu, "gamemenu");
    // The menu sits in the middle third with its buttons lit; the corners stay table.
    EXPECT_GT(menu.Covered(menu.w / 3, menu.h / 5, 2 * menu.w / 3, 4 * menu.h / 5), 0.5);
    // Rows count from the top, so this box is the bottom left corner.
    EXPECT_LT(menu.Covered(0, menu.h - 60, 60, menu.h), 0.2);
    EXPECT_GT(menu.Bright(menu.w / 3, menu.h / 5, 2 * menu.w / 3, 4 * menu.h / 5), 300);

    const Frame display = Show(s.display, "display");
    EXPECT_GT(display.Covered(display.w / 6, display.h / 6, 5 * display.w / 6, 5 * display.h / 6), 0.6);
    EXPECT_GT(display.Bright(display.w / 8, display.h / 4, 7 * display.w / 8, 3 * display.h / 4), 1000);

    const Frame options = Show(s.optionsDialog[13], "hearts");
    EXPECT_GT(options.Bright(options.w / 8, options.h / 6, 7 * options.w / 8, 3 * options.h / 4), 500);

    // Both pages of the Zurizud options show their controls.
    for (int page = 1; page <= 2; ++page) {
        // The page is chosen while the dialog is closed and has to survive the opening in Show.
        app.SelectTab(s.optionsDialog[4], s.tabControl[4], page);
        const Frame zurizud = Show(s.optionsDialog[4], "zurizud" + std::to_string(page));
        EXPECT_GT(zurizud.Bright(zurizud.w / 8, zurizud.h / 5, 7 * zurizud.w / 8, 3 * zurizud.h / 4), 500) << page;
    }
    app.SelectTab(s.optionsDialog[19 - 18], s.tabControl[1], 2);
    // No measurement is made here: the call runs the drawing of the second page and supplies its
    // picture for the dump.
    Show(s.optionsDialog[1], "skat");
}

TEST_F(ShellScreens, ClosingScreenShowsItsThanksAndButton) {
    if (!app.HasGL())
        GTEST_SKIP() << "no offscreen GL";
    // The closing screen is built on demand, and closeScreen is read after this call.
    app.BuildClosingScreen();
    const Frame f = Show(app.closeScreen, "closescreen");
    EXPECT_GT(f.Covered(f.w / 3, f.h / 3, 2 * f.w / 3, 2 * f.h / 3), 0.5);
    EXPECT_GT(f.Bright(f.w / 4, f.h / 3, 3 * f.w / 4, 2 * f.h / 3), 200);
    EXPECT_LT(f.Covered(0, 0, 60, 60), 0.2);
}

}  // namespace
