// Text measuring against text drawing at every screen shape, in the real main form drawn offscreen:
// a line measured while the dialogs are laid out is as wide as its ink when the dialogs are drawn,
// and the menus' texts lie inside their dialogs and buttons.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/qlxapp.h"
#include "framework/qlxfonts.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "tests/looks/shapedgui.h"

namespace {

// 4:3, 16:10 and 16:9.
const WindowSize kSizes[] = {{960, 720}, {1280, 800}, {1280, 720}};

class TextMeasureGL : public ShapedGuiTest {
protected:
    explicit TextMeasureGL(uint8_t edition = 4) : ShapedGuiTest(edition) {}
    // The main menu's and the game menu's texts lie inside their dialogs, and each caption inside
    // its button, centred on it.
    void ExpectMenuTextsInside() {
        const TShellDialogs& s = ShellDialogs();
        for (const int menu : {s.mainMenu, s.gameMenu}) {
            ShowAlone(menu);
            const TQLXDialog& d = *app.Dialog(menu);
            const GLFrame with = Gui();
            int texts = 0;
            for (int e = 1; e <= d.elementCount; ++e) {
                const TQLXElement& el = d.El(e);
                const std::string text = app.GetElementText(menu, e);
                if ((el.kind != ekButton && el.kind != ekLabel) || !el.visible || text.empty() || text == "!")
                    continue;
                SCOPED_TRACE(text);
                app.SetElementText(menu, e, 0, "");
                const GLFrame without = Gui();
                app.SetElementText(menu, e, 0, text);
                const InkExtent ink = InkBetween(with, without);
                if (ink.count == 0)
                    continue;
                ++texts;
                EXPECT_GE(ink.left, PixelX(d.x) + 2);
                EXPECT_LE(ink.right, PixelX(d.x + d.width) - 2);
                if (el.kind != ekButton)
                    continue;
                // A caption lies inside its button, centred on it.
                const double left = PixelX(d.x + el.x), right = PixelX(d.x + el.x + el.width);
                EXPECT_GE(ink.left, left);
                EXPECT_LE(ink.right, right);
                EXPECT_NEAR((ink.left + ink.right) / 2.0, (left + right) / 2, (right - left) / 10);
            }
            EXPECT_GE(texts, 2);
        }
    }
};

TEST_P(TextMeasureGL, AMeasuredLineIsAsWideAsItsInk) {
    struct Case {
        int font;
        float scale;
        const char* text;
    };
    const Case cases[] = {{3, 1.0f, "Spiel starten"},
                          {2, 1.0f, "Spieler 1 erh\xe4lt 3 Punkte und erh\xe4lt ein Bummerl."},
                          {0, 1.3f, "Spielmen\xfc"},
                          {2, 0.85f, "Lege die drei Asse aus: 45 Punkte."}};
    const float x = 120, y = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Measured as a layout measures it, outside the dialogs' drawing.
        QLXFonts().CurrentFont = c.font;
        const float measured = app.LineWidth(c.text, c.scale);
        // The same line drawn as the dialogs draw it, and the pixels its measure spans there.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        app.BeginGuiViewport();
        app.DrawText(TextColorCode(c.font) + c.text, 0, c.scale, x, y);
        // DrawText starts the line 5 x (scale - 1) left of its x; the measure runs from there.
        app.SetTextOrigin(0, 0);
        const double start = (x - 5 * (c.scale - 1)) / 639.0;
        double x0 = 0, x1 = 0, wy = 0;
        ASSERT_TRUE(ProjectToWindow(start, 0, 0, x0, wy));
        ASSERT_TRUE(ProjectToWindow(start + measured / 639.0, 0, 0, x1, wy));
        app.EndGuiViewport();
        const GLFrame drawn = ReadGLFrame(app.viewportWidth, app.viewportHeight);
        GLFrame blank = drawn;
        std::fill(blank.px.begin(), blank.px.end(), 0);
        const InkExtent ink = InkBetween(drawn, blank);
        ASSERT_GT(ink.count, 50);
        // The ink ends where the measure ends, in every font and at every shape alike, to a pixel
        // and two per cent of the line either way (it measured 2 to 6 % short of the ink before, and
        // a quarter short on a wide screen before that).
        EXPECT_NEAR(ink.right + 1, x1, 0.02 * (x1 - x0) + 1);
    }
}

TEST_P(TextMeasureGL, TheMenusTextsLieInsideTheirDialogsAndButtons) { ExpectMenuTextsInside(); }

INSTANTIATE_TEST_SUITE_P(Sizes, TextMeasureGL, ::testing::ValuesIn(kSizes), WindowSizeName);

// The collection edition's menus, with their longer titles.
class CollectionTextMeasureGL : public TextMeasureGL {
protected:
    CollectionTextMeasureGL() : TextMeasureGL(kCollectionEdition) {}
};

TEST_P(CollectionTextMeasureGL, TheMenusTextsLieInsideTheirDialogsAndButtons) { ExpectMenuTextsInside(); }

INSTANTIATE_TEST_SUITE_P(Sizes, CollectionTextMeasureGL, ::testing::ValuesIn(kSizes), WindowSizeName);

}  // namespace
