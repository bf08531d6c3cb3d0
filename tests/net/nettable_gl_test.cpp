// The waiting room's countdown line as a player sees it, drawn offscreen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "net/netchat.h"
#include "net/netz.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "tests/looks/tablefixture.h"
#include "tests/support/fakes.h"
#include "tests/support/glframe.h"

namespace {

// Draws the waiting room twice, with the countdown line and with that line emptied, and compares
// the pixels. Since nothing else changes between the two frames, the difference is the line's own
// ink. It has to show between its left edge and the start button and nowhere to either side.
TEST(NetTableGL, TheCountdownLineStandsBesideTheStartButton) {
    TempProgramFolder folder(true);
    FakeClock clock;
    Tglapp app(true);
    ASSERT_TRUE(OpenMainFormDisplay(app, 1280, 720));
    const int d = ShellDialogs().netTable;
    for (int k = 1; k <= app.dlg.count; ++k)
        if (k != app.dlg.firstPanel && k != app.dlg.overlayDialog)
            app.HideDialog(k);
    app.OpenDialog(d);
    // Fades have to be over before the first frame, or their progress would count as a difference.
    SettleFades(app, clock);
    Netz()->isHost = true;
    const auto frame = [&] { return RenderGuiFrame(app); };
    ShowCountdownText(4);
    const GLFrame with = frame();
    // Writes the first frame as a binary PPM only if the variable is set. The frame's rows run
    // from the bottom up and the format's from the top down, so the loop starts at the last row.
    if (const char* out = std::getenv("ZZ_NETTABLE_PICTURE")) {
        if (FILE* f = std::fopen(out, "wb")) {
            std::fprintf(f, "P6\n%d %d\n255\n", with.w, with.h);
            for (int y = with.h - 1; y >= 0; --y)
                std::fwrite(&with.px[static_cast<size_t>(y) * with.w * 3], 1, static_cast<size_t>(with.w) * 3, f);
            std::fclose(f);
        }
    }
    // The same dialog with the line empty: what differs is the line's ink.
    const int line = app.ElementByCaption(d, "IP") + 1;
    // Only the text is emptied. ShowCountdownText(-1) would also unlock fields, and their changed
    // look would count as ink.
    app.SetElementText(d, line, 0, "");
    const GLFrame without = frame();
    ShowCountdownText(-1);
    Netz()->isHost = false;

    // Layout units to pixels: the dialog's place and the elements' boxes.
    const TQLXDialog& D = *app.Dialog(d);
    const int start = app.ElementByCaption(d, "Start");
    const double sx = app.viewportWidth / 808.0, sy = app.viewportHeight / 608.0;
    const auto box = [&](int e, double& x0, double& x1, double& y0, double& y1) {
        const TQLXElement& el = D.El(e);
        x0 = (D.x + el.x) * sx;
        x1 = (D.x + el.x + el.width) * sx;
        // Layout y grows downwards and frame y upwards, so the box is flipped; y1 is its upper
        // edge.
        y1 = app.viewportHeight - (D.y + el.y - 4) * sy;
        y0 = app.viewportHeight - (D.y + el.y + 40) * sy;
    };
    double x0, x1, y0, y1, bx0, bx1, by0, by1;
    box(line, x0, x1, y0, y1);
    box(start, bx0, bx1, by0, by1);
    EXPECT_GT(ChangedPixels(with, without, x0 - 2, y0, bx0, y1), 50) << "the line shows";
    EXPECT_EQ(ChangedPixels(with, without, bx0, 0, app.viewportWidth, app.viewportHeight), 0)
        << "nothing of it reaches the start button";
    EXPECT_EQ(ChangedPixels(with, without, 0, 0, x0 - 2, app.viewportHeight), 0);
}

}  // namespace
