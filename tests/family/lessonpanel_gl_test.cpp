// The family games' lessons in the real main form, drawn offscreen at the window sizes the program
// is played at: wherever a lesson waits for the player, the lesson panel at the top of the window
// leaves the far seat 2's cards and the text of its name plate free, and every seat's turn marker
// lies wholly inside the window.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "core/cardnames.h"
#include "core/controller.h"
#include "core/tutorial.h"
#include "games/games.h"
#include "shell/diagcreate.h"
#include "shell/factory.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"
#include "tests/looks/tablefixture.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"
#include "tests/support/lessonwaits.h"
#include "tools/lessondriver.h"

namespace {

struct Case {
    int w, h, game;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.w << "x" << c.h << " " << c.game; }

struct Box {
    double x0, y0, x1, y1;
};
bool Overlap(const Box& a, const Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}
std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.x0 << "," << b.y0 << ")-(" << b.x1 << "," << b.y1 << ")";
}

class FamilyLessonPanelGL : public ::testing::TestWithParam<Case> {
protected:
    FamilyLessonPanelGL() : folder(true), app(true) {}
    void TearDown() override {
        TableServices() = TTableServices();
        cg.Reset();
        ClearTable();
    }
    // The lesson panel in window pixels.
    Box PanelBox() const {
        const TQLXDialog* d = app.Dialog(ShellDialogs().tutorialPanel);
        const double sx = app.viewportWidth / 807.0, sy = app.viewportHeight / 607.0;
        return {d->x * sx, d->y * sy, (d->x + d->width) * sx, (d->y + d->height) * sy};
    }
    void ExpectSeatTwoFreeAndMarkersInside(const std::string& where) {
        SCOPED_TRACE(where);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        RenderScene(5, false);
        const Box panel = PanelBox();
        for (int i = 1; i <= spi(2).anzahl; ++i) {
            Box b{1e9, 1e9, -1e9, -1e9};
            for (float u : {0.0f, 1.0f})
                for (float v : {0.0f, 1.0f}) {
                    double x = 0, y = 0;
                    ASSERT_TRUE(CardScreenPoint(2, i, u, v, x, y));
                    b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
                }
            EXPECT_FALSE(Overlap(panel, b)) << "seat 2's card " << i << " at " << b << " under the panel " << panel;
        }
        int plates = 0;
        for (const TDrawnLabel& l : DrawnLabels()) {
            const Box b{l.box[0], l.box[1], l.box[2], l.box[3]};
            if ((l.kind == 1 || l.kind == 2) && l.seat == 2) {
                ++plates;
                const Box text{l.textBox[0], l.textBox[1], l.textBox[2], l.textBox[3]};
                EXPECT_FALSE(Overlap(panel, text))
                    << "seat 2's name \"" << l.text << "\" at " << text << " under the panel " << panel;
            } else if (l.kind == kDrawnStatusPicture) {
                ++markers;
                EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= app.viewportWidth && b.y1 <= app.viewportHeight)
                    << "seat " << l.seat << "'s turn marker at " << b << " leaves the window";
            }
        }
        EXPECT_GE(plates, 1) << "seat 2's name plate";
        ++checked;
    }
    TempProgramFolder folder;
    FakeClock clock;
    Tglapp app;
    int checked = 0, markers = 0;
};

TEST_P(FamilyLessonPanelGL, LeavesSeatTwoFreeAndKeepsTheTurnMarkersInTheWindow) {
    const Case c = GetParam();
    // The window's size picks the picture format, as a resized window's does: 1280 x 720 is 16:9.
    ASSERT_TRUE(OpenLessonTable(app, c.w, c.h));
    // Opponents' names as long as the delivered ones run.
    for (int i = 0; i < 60; ++i)
        OpponentNames().names[i] = "Maximilian" + std::to_string(i);
    const TLessonWalkResult r = WalkLessonCheckingEachWait(app, clock, c.game, 1,
                                                           [&](const std::string& where) { ExpectSeatTwoFreeAndMarkersInside(where); });
    EXPECT_TRUE(r.ended);
    EXPECT_GE(checked, 3);
    EXPECT_GE(markers, 1) << "no turn marker was drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FamilyLessonPanelGL,
    ::testing::Values(Case{1280, 720, gtWar}, Case{960, 720, gtWar}, Case{1280, 720, gtOldMaid},
                      Case{960, 720, gtOldMaid}, Case{1280, 720, gtGoFish}, Case{960, 720, gtGoFish},
                      Case{1280, 720, gtHearts}, Case{960, 720, gtHearts}, Case{1280, 720, gtMauMau},
                      Case{960, 720, gtMauMau}, Case{1280, 720, gtSchwimmen}, Case{960, 720, gtSchwimmen}),
    [](const auto& info) {
        return std::to_string(info.param.w) + "x" + std::to_string(info.param.h) + "_" +
               std::to_string(info.param.game);
    });

}  // namespace
