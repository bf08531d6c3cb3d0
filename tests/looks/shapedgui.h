// The real main form's display opened offscreen at one window size, the dialogs fitted to the
// window's shape as a resized window's are, and drawn over a black scene: the base of the tests that
// look at dialogs, menus and texts at every screen shape.
#ifndef ZZ_TESTS_LOOKS_SHAPEDGUI_H
#define ZZ_TESTS_LOOKS_SHAPEDGUI_H

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/controller.h"
#include "shell/unit1.h"
#include "tests/looks/tablefixture.h"
#include "tests/support/fakes.h"
#include "tests/support/glframe.h"

struct WindowSize {
    int w, h;
};

// "1280x720", for the names of the tests of each size.
inline std::string WindowSizeName(const ::testing::TestParamInfo<WindowSize>& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

class ShapedGuiTest : public ::testing::TestWithParam<WindowSize> {
protected:
    explicit ShapedGuiTest(uint8_t edition = 4) : folder(true), app(true, edition) {}
    void SetUp() override {
        const WindowSize s = GetParam();
        ASSERT_TRUE(OpenMainFormDisplay(app, s.w, s.h));
        // The window's size picks the screen's shape, as a resized window's does, and the dialogs
        // are fitted to it.
        app.ResizeHook();
        app.SetView(s.w, s.h);
        app.LayoutChanged();
        Settle();
    }
    void TearDown() override { cg.Reset(); }
    // The fades run to their end.
    void Settle() {
        SettleFades(app, clock);
    }
    // The dialogs over a black scene.
    GLFrame Gui() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        app.DrawGui();
        return ReadGLFrame(app.viewportWidth, app.viewportHeight);
    }
    // The dialog shown alone over the first panel and the window buttons, its fade done.
    void ShowAlone(int dialog) {
        for (int d = 1; d <= app.dlg.count; ++d)
            if (d != app.dlg.firstPanel && d != app.dlg.overlayDialog)
                app.HideDialog(d);
        app.OpenDialog(dialog);
        Settle();
    }
    // Layout units to window pixels (x from the left, y from the top).
    double PixelX(double x) const { return x * app.viewportWidth / 808; }
    double PixelY(double y) const { return y * app.viewportHeight / 608; }

    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
};

#endif
