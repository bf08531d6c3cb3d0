// Text width and the fitting arithmetic at 4:3 and 16:9.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/qlxapp.h"
#include "framework/qlxaspect.h"
#include "framework/qlxfonts.h"
#include "tests/support/fakes.h"

namespace {

class Aspect : public ::testing::Test {
protected:
    void SetUp() override {
        QLXFonts().CurrentFont = 2;
        QLXFonts().FontWidths[2]['x'] = 50;
    }
    void Mode(int mode, double aspect, int w, int h) {
        app.aspectMode = mode;
        app.aspectValue = aspect;
        app.windowWidth = app.viewportWidth = w;
        app.windowHeight = app.viewportHeight = h;
    }
    TempProgramFolder folder;
    TQLXApplication app{false};
};

TEST_F(Aspect, FactorAndSelection) {
    Mode(0, 1.3333333333333333, 640, 480);
    EXPECT_FLOAT_EQ(app.AspectFactor(), 1.0f);
    EXPECT_FLOAT_EQ(app.SelectByAspect(3, 2, 1), 1);
    Mode(3, 1.3333333333333333, 640, 480);
    EXPECT_FLOAT_EQ(app.SelectByAspect(3, 2, 1), 1);
    Mode(2, 1.7777777777777777, 1280, 720);
    EXPECT_FLOAT_EQ(app.AspectFactor(), 1.3333333f);
    EXPECT_FLOAT_EQ(app.SelectByAspect(3, 2, 1), 3);
    Mode(1, 1.6, 1280, 800);
    EXPECT_FLOAT_EQ(app.SelectByAspect(3, 2, 1), 2);
    Mode(5, 1.7066666666666668, 1280, 750);
    EXPECT_FLOAT_EQ(app.SelectByAspect(3, 2, 1), 2.5f);
    // Free: from the 16:9 value by the aspect in use.
    Mode(4, 1.7777777777777777, 1280, 720);
    EXPECT_FLOAT_EQ(app.SelectByAspect(3, 2, 1), 1.5f);
    Mode(4, 2.0, 1600, 800);
    EXPECT_NEAR(app.SelectByAspect(3, 2, 1), (3 / 1.7777777777777777 * 2.0 * 2 - 3) / 2, 1e-5);
}

TEST_F(Aspect, TextWidthIsTheSameLayoutWidthAtEveryScreenShape) {
    // The layout stretches with the viewport as the glyphs do: a text keeps its width in layout
    // units, measured at the font scale the dialogs are drawn with, inside their drawing or not.
    struct Case {
        int mode;
        double aspect;
        int w, h;
        double glyphScale;  // the dialog glyphs' width against a 4:3 screen's
    };
    for (const Case c : {Case{0, 1.3333333333333333, 640, 480, 1}, Case{3, 1.3333333333333333, 1280, 1024, 1},
                         Case{1, 1.6, 1280, 800, 0.98 / 0.75 / 1.6}, Case{2, 1.7777777777777777, 1280, 720, 0.98 / 0.75 / 1.7777777777777777},
                         Case{5, 1.7066666666666668, 1000, 1000, 0.98 / 0.75 / 1.7066666666666668}}) {
        SCOPED_TRACE(c.mode);
        Mode(c.mode, c.aspect, c.w, c.h);
        app.fontScale = 1.18f;
        const double m = MeasureText("xx", false, 1.18f) * c.glyphScale;
        EXPECT_NEAR(app.TextWidth("xx", true), m, 1e-4);
        EXPECT_NEAR(app.TextWidth("xx", false), m * 0.75, 1e-4);
        // Inside the GUI viewport the current font scale is the dialogs' one already.
        app.fontScale = app.GuiFontScale();
        app.gui.guiViewport = 1;
        EXPECT_NEAR(app.TextWidth("xx", true), m, 1e-4);
        app.gui.guiViewport = 0;
    }
}

TEST_F(Aspect, DialogBoxesAt169) {
    const double a = 1.7777777777777777;
    // Left dialog: 10 % wider than scaled, x kept.
    TAspectBox b = FitDialogBox(10, 200, 200, a, false, false);
    EXPECT_EQ(b.x, 10);
    EXPECT_EQ(b.width, 165);
    // Right dialog keeps its right edge; the message dialog hugs the screen's right edge.
    b = FitDialogBox(520, 280, 280, a, false, false);
    EXPECT_EQ(b.x, 569);
    EXPECT_EQ(b.width, 280);
    b = FitDialogBox(520, 280, 280, a, false, true);
    EXPECT_EQ(b.width, 210);
    EXPECT_EQ(b.x, 597);
    // Any other dialog, and every dialog with keep-width, is centred.
    b = FitDialogBox(200, 400, 400, a, false, false);
    EXPECT_EQ(b.width, 300);
    EXPECT_EQ(b.x, 248);
    b = FitDialogBox(10, 200, 200, a, true, false);
    EXPECT_EQ(b.width, 150);
    EXPECT_EQ(b.x, 324);
}

TEST_F(Aspect, ElementBoxesAt169) {
    const double a = 1.7777777777777777;
    TAspectBox b = FitElementBox(50, 100, 100, a, true, false, false, false);
    EXPECT_EQ(b.x, 75);
    EXPECT_EQ(b.width, 75);
    b = FitElementBox(40, 100, 100, a, false, true, false, false);
    EXPECT_EQ(b.x, 32);
    EXPECT_EQ(b.width, 79);
    b = FitElementBox(40, 100, 100, a, false, true, false, true);
    EXPECT_EQ(b.width, 75);
    b = FitElementBox(40, 100, 123, a, false, false, true, false);
    EXPECT_EQ(b.x, 30);
    EXPECT_EQ(b.width, 123);  // labels keep their width
}

TEST_F(Aspect, BoxesAt43AreTheDesign) {
    const double a = 1.3333333333333333;
    const TAspectBox d = FitDialogBox(200, 400, 400, a, false, false);
    EXPECT_EQ(d.x, 198);  // centred on 400
    EXPECT_EQ(d.width, 400);
    const TAspectBox e = FitElementBox(50, 100, 100, a, false, false, false, false);
    EXPECT_EQ(e.x, 50);
    EXPECT_EQ(e.width, 100);
}

}  // namespace

// Fitting real dialogs: nothing moves before the design positions are stored; at 4:3 the design
// stays, at 16:9 a centred dialog narrows by 4:3 / 16:9 and stays centred, and the layout event
// is raised once for all dialogs.
TEST(AspectDialogs, FitDialogsToAspectAtFourThreeAndSixteenNine) {
    TempProgramFolder folder;
    TQLXApplication app(false);
    int layoutEvents = 0;
    app.OnEvent = [&](int id, int) { layoutEvents += id == evLayoutChanged; };
    // Dialogs 1 to 6 follow their own rule; the probe comes after them.
    while (app.dlg.count < 6) app.CreateDialog(0, 0, 10, 10, false, "filler", false, 0, "", 1.0f);
    const int d = app.CreateDialog(200, 100, 400, 300, false, "probe", false, 0, "", 1.0f);
    const int b = app.CreateElement(2, 40, 50, "Knopf", 120, 30, 0, 1.0f);
    const int w0 = app.Dialog(d)->El(b).width, x0 = app.Dialog(d)->El(b).x;
    app.aspectMode = 2;
    app.aspectValue = 1.7777777777777777;
    app.FitDialogsToAspect(false, -1, false);
    EXPECT_EQ(app.Dialog(d)->x, 200);
    EXPECT_EQ(layoutEvents, 0);
    app.aspectMode = 0;
    app.aspectValue = 1.3333333333333333;
    app.FitDialogsToAspect(true, -1, false);
    EXPECT_EQ(app.Dialog(d)->x, 200);
    EXPECT_EQ(app.Dialog(d)->width, 400);
    EXPECT_EQ(layoutEvents, 1);
    app.aspectMode = 2;
    app.aspectValue = 1.7777777777777777;
    app.FitAllDialogsToAspect();
    EXPECT_EQ(app.Dialog(d)->width, 300);
    EXPECT_EQ(app.Dialog(d)->x, static_cast<int>(std::nearbyint(400 - 300 * 0.505)));
    EXPECT_EQ(app.Dialog(d)->El(b).width, static_cast<int>(std::nearbyint(w0 * 0.75)));
    EXPECT_EQ(app.Dialog(d)->El(b).x, static_cast<int>(std::nearbyint(x0 * 0.75)));
    // Back at 4:3 every box gets its design back.
    app.aspectMode = 0;
    app.aspectValue = 1.3333333333333333;
    app.FitAllDialogsToAspect();
    EXPECT_EQ(app.Dialog(d)->x, 200);
    EXPECT_EQ(app.Dialog(d)->El(b).width, w0);
    EXPECT_EQ(layoutEvents, 3);
}
