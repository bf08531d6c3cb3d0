// What a player sees at the window's top right and next to the own hand, drawn offscreen in the real
// main form: the button bar's icon buttons show their pictures, the own seat's name keeps clear of
// the hand's raised cards and the piles, and Zurizud's heading stays inside its bubble, clear of
// the answers under it.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "core/prompt.h"
#include "games/games.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"
#include "tests/looks/shapedgui.h"
#include "tests/looks/tablefixture.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"

namespace {

const WindowSize kSizes[] = {{960, 720}, {1280, 720}};

// A box in window pixels from the top left: x0, y0, x1, y1.
struct PixelBox {
    double x0, y0, x1, y1;
};

PixelBox ElementPixels(const TQLXApplication& app, int dialog, int element) {
    const TQLXDialog* d = app.Dialog(dialog);
    const TQLXElement* e = app.Element(dialog, element);
    const double sx = app.viewportWidth / 808.0, sy = app.viewportHeight / 608.0;
    return {(d->x + e->x) * sx, (d->y + e->y) * sy, (d->x + e->x + e->width) * sx, (d->y + e->y + e->height) * sy};
}

// Pixels of a picture's light glyph in a box: brighter than 200 in every channel, which the dark
// button face and its rim never are.
int LightPixels(const GLFrame& f, const PixelBox& b) {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(b.y0)); y < std::min(f.h, static_cast<int>(b.y1)); ++y)
        for (int x = std::max(0, static_cast<int>(b.x0)); x < std::min(f.w, static_cast<int>(b.x1)); ++x) {
            const size_t i = (static_cast<size_t>(f.h - 1 - y) * f.w + x) * 3;
            n += f.px[i] > 200 && f.px[i + 1] > 200 && f.px[i + 2] > 200;
        }
    return n;
}

// --- The button bar ---------------------------------------------------------------------------

class ButtonBarGL : public ShapedGuiTest {
protected:
    ButtonBarGL() : ShapedGuiTest(kCollectionEdition) {}
    void TearDown() override {
        cg.SetMenuButtonMode(0);
        ShapedGuiTest::TearDown();
    }
    // The element's picture: light ink inside its box, and all it draws lies inside the box.
    void ExpectPictureInside(int dialog, int element, const char* what) {
        SCOPED_TRACE(what);
        const PixelBox b = ElementPixels(app, dialog, element);
        const GLFrame with = Gui();
        if (const char* shots = std::getenv("LOOKS_SHOTS"))
            WriteFrameImage(std::string(shots) + "/bar_" + std::to_string(app.viewportWidth) + "_" +
                                std::to_string(dialog) + "_" + std::to_string(element) + "_" +
                                std::to_string(MenuButtonMode) + ".png",
                            app.viewportWidth, app.viewportHeight);
        EXPECT_GT(LightPixels(with, b), 20) << "the button shows no picture";
        app.SetVisibleNow(dialog, element, false);
        const GLFrame without = Gui();
        app.SetVisibleNow(dialog, element, true);
        const InkExtent ink = InkBetween(with, without);
        ASSERT_GT(ink.count, 100) << "not drawn";
        EXPECT_GE(ink.left, b.x0 - 2);
        EXPECT_LE(ink.right, b.x1 + 2);
        EXPECT_GE(ink.top, b.y0 - 2);
        EXPECT_LE(ink.bottom, b.y1 + 2);
    }
};

TEST_P(ButtonBarGL, TheMenuAndHelpButtonsShowTheirPictures) {
    const int bar = ShellDialogIds().buttonBar;
    const int help = ShellDialogIds().helpButton;
    // In the main menu the first button leaves the program.
    ShowAlone(ShellDialogs().mainMenu);
    app.SetVisible(bar, 1, true);
    Settle();
    ExpectPictureInside(bar, 1, "leave the program, in the main menu");
    const GLFrame leave = Gui();
    // In a game it leads back to the menu, with a picture of its own; the help button shows beside it.
    cg.SetMenuButtonMode(1);
    app.HideDialog(ShellDialogs().mainMenu);
    app.SetVisible(bar, help, true);
    Settle();
    ExpectPictureInside(bar, 1, "back to the menu, in a game");
    ExpectPictureInside(bar, help, "help, in a game");
    const PixelBox b = ElementPixels(app, bar, 1);
    EXPECT_GT(ChangedPixels(leave, Gui(), b.x0, app.viewportHeight - b.y1, b.x1, app.viewportHeight - b.y0), 40)
        << "leaving and going back look the same";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ButtonBarGL, ::testing::ValuesIn(kSizes), WindowSizeName);

}  // namespace
