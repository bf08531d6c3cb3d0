// The lesson panel in the real main form, drawn offscreen at the window sizes the program is played
// at: at every text of a lesson it leaves the player's hand, the piles, the melds, the answers and
// the window's buttons free, and it shows the whole text inside its box and off its buttons.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/k12.h"
#include "core/tutorial.h"
#include "framework/qlxgui.h"
#include "games/games.h"
#include "shell/diagcreate.h"
#include "shell/factory.h"
#include "shell/tablehooks.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "tests/help/lessontable.h"
#include "tests/looks/tablefixture.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"
#include "tests/support/lessonwaits.h"
#include "tests/support/glframe.h"
#include "tools/lessondriver.h"

namespace {

using namespace lessontable;

struct Case {
    int w, h, game, lesson;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.w << "x" << c.h << " " << c.game << "/" << c.lesson; }

class LessonPanelGL : public ::testing::TestWithParam<Case>, protected LessonTable {
protected:
    void TearDown() override { Close(); }
    // What the player must see and click now, against the panel.
    void ExpectPanelClear(const std::string& where) {
        SCOPED_TRACE(where);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        RenderScene(5, false);
        const TShellDialogs& s = ShellDialogs();
        const Box panel = Rect(s.tutorialPanel, 0);
        EXPECT_GE(panel.x0, 0);
        EXPECT_GE(panel.y0, 0);
        EXPECT_LE(panel.x1, app.viewportWidth);
        // Blackjack's shoe (pile 11) stands behind the dealer at the table's far side, where the
        // panel lies; nothing in it is shown or clicked, so it is not among what must stay free.
        const bool shoeAside = PlayedAsType(cg.gameType) == gtBlackjack;
        for (int pile : {1, 11, 12, 13})
            for (int i = 1; i <= spi(pile).anzahl && !(shoeAside && pile == 11); ++i) {
                Box b{1e9, 1e9, -1e9, -1e9};
                for (float u : {0.0f, 1.0f})
                    for (float v : {0.0f, 1.0f}) {
                        double x = 0, y = 0;
                        ASSERT_TRUE(CardScreenPoint(pile, i, u, v, x, y));
                        b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
                    }
                EXPECT_FALSE(Overlap(panel, b)) << "card " << i << " of pile " << pile << " at " << b.x0 << "," << b.y0
                                                << " to " << b.x1 << "," << b.y1;
            }
        const TShellDialogIds& ids = ShellDialogIds();
        for (int d : {ids.actionPanel, app.dlg.overlayDialog}) {
            const TQLXDialog* dialog = app.Dialog(d);
            if (!dialog || !dialog->visible)
                continue;
            for (int e = 1; e <= dialog->elementCount; ++e) {
                if (dialog->El(e).visible) {
                    EXPECT_FALSE(Overlap(panel, Rect(d, e)))
                        << "\"" << app.GetElementText(d, e) << "\" of dialog " << d;
                }
            }
        }
        ExpectTextInsidePanelAndOffItsButtons();
        ++checked;
    }
    // The lesson text's ink (what changes when the text is taken away) lies inside the panel's box
    // and off its buttons, and the panel shows every line of it.
    void ExpectTextInsidePanelAndOffItsButtons() {
        const TShellDialogs& s = ShellDialogs();
        const auto gui = [&] {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            app.DrawGui();
            return ReadGLFrame(app.viewportWidth, app.viewportHeight);
        };
        const std::string text = app.GetElementText(s.tutorialPanel, s.tutorialText);
        const GLFrame with = gui();
        TQLXElement& label = *app.Element(s.tutorialPanel, s.tutorialText);
        EXPECT_EQ(label.height,
                  static_cast<int>(app.LabelLines(*app.Dialog(s.tutorialPanel), label, text).size()))
            << "lines left out of \"" << text << "\"";
        EXPECT_FLOAT_EQ(label.textScale, 1.0f);
        app.SetElementText(s.tutorialPanel, s.tutorialText, 0, "");
        const GLFrame without = gui();
        app.SetElementText(s.tutorialPanel, s.tutorialText, 0, text);
        const InkExtent ink = InkBetween(with, without);
        ASSERT_GT(ink.count, 0) << text;
        const Box panel = Rect(s.tutorialPanel, 0);
        SCOPED_TRACE(text);
        EXPECT_GE(ink.left, panel.x0);
        EXPECT_LE(ink.right, panel.x1);
        EXPECT_GE(ink.top, panel.y0);
        EXPECT_LE(ink.bottom, panel.y1);
        for (int button : {s.tutorialNext, s.tutorialBack}) {
            // Only the lines' rows can reach a button: test the ink row by row against it.
            const Box b = Rect(s.tutorialPanel, button);
            const InkExtent over = InkBetween(with, without, static_cast<int>(b.y0), static_cast<int>(b.y1),
                                              static_cast<int>(b.x0), static_cast<int>(b.x1));
            EXPECT_EQ(over.count, 0) << "text over \"" << app.GetElementText(s.tutorialPanel, button) << "\"";
        }
        // The line limit: held to one line, the text shows its first line only.
        if (label.height >= 2) {
            const int16_t limit = label.visibleRows;
            label.visibleRows = 1;
            const GLFrame first = gui();
            label.visibleRows = limit;
            EXPECT_EQ(label.height, 1);
            const InkExtent one = InkBetween(first, without);
            EXPECT_EQ(one.top, ink.top);
            EXPECT_LT(one.bottom + 10, ink.bottom);
        }
        if (const char* shots = getenv("ZZ_LESSON_SHOTS")) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            RenderScene(5, false);
            app.DrawGui();
            WriteFrameImage(std::string(shots) + "/" + std::to_string(app.viewportWidth) + "_" +
                                std::to_string(cg.gameType) + "_" + std::to_string(Tutorial().current) + ".png",
                            app.viewportWidth, app.viewportHeight);
        }
    }
};

TEST_P(LessonPanelGL, LeavesWhatThePlayerClicksFreeAtEveryText) {
    const Case c = GetParam();
    ASSERT_TRUE(OpenForLesson(c.w, c.h));
    const TLessonWalkResult r = WalkLessonCheckingEachWait(app, clock, c.game, c.lesson,
                                                           [&](const std::string& where) { ExpectPanelClear(where); });
    EXPECT_TRUE(r.ended);
    EXPECT_GE(checked, 4);
}

#ifdef ZZ_PANEL_GAME
// A game's own program (ZZ_PANEL_GAME with its ZZ_PANEL_LESSONS lessons, built under the game's
// label): every lesson at the wide and the 4:3 window.
std::vector<Case> GameCases() {
    std::vector<Case> cases;
    for (int w : {1280, 960})
        for (int lesson = 1; lesson <= ZZ_PANEL_LESSONS; ++lesson)
            cases.push_back(Case{w, 720, ZZ_PANEL_GAME, lesson});
    return cases;
}
INSTANTIATE_TEST_SUITE_P(Sizes, LessonPanelGL, ::testing::ValuesIn(GameCases()), [](const auto& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h) + "_" + std::to_string(info.param.game) +
           "_" + std::to_string(info.param.lesson);
});
#else
INSTANTIATE_TEST_SUITE_P(Sizes, LessonPanelGL,
                         ::testing::Values(Case{1280, 720, gtCanasta, 1}, Case{960, 720, gtCanasta, 2},
                                           Case{800, 600, gtRomme, 2}, Case{1280, 720, gtGinRummy, 1},
                                           Case{1280, 720, gtJass, 4}, Case{960, 720, gtJass, 5}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h) + "_" +
                                    std::to_string(info.param.game) + "_" + std::to_string(info.param.lesson);
                         });

#endif

}  // namespace
