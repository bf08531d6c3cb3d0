// The seats' name plates in a game's lessons (the trick games', Blackjack's, 17 und 4's and Poker's), drawn
// in the real main form offscreen at the window sizes the program is played at: at every text of
// every lesson each plate lies inside the window, clear of the lesson panel and of the buttons over
// the table; in the trick games the player's own plate also lies clear of the hand and of every card
// in the trick (the lessons' smaller table brings the hand up to the trick), and in Skat every card
// of the trick shows most of its face; in Poker the money plates that name the seats, the chips and
// the far seats' cards lie clear of the panel.
// The program is built once per game (ZZ_PLATES_GAME with its ZZ_PLATES_LESSONS lessons), so that
// each game's cases carry its label.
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
#include "table/glu_labels.h"
#include "tests/help/lessontable.h"
#include "tests/looks/tablefixture.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"
#include "tests/support/lessonwaits.h"
#include "tools/lessondriver.h"

namespace {

using namespace lessontable;

struct Case {
    int w, h, lesson;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.w << "x" << c.h << " lesson " << c.lesson;
}

class LessonPlatesGL : public ::testing::TestWithParam<Case>, protected LessonTable {
protected:
    void TearDown() override { Close(); }
    void ExpectPlatesClear(const std::string& where) {
        SCOPED_TRACE(where);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        RenderScene(5, false);
        const std::vector<TDrawnLabel> drawn = DrawnLabels();
        const Box panel = Rect(ShellDialogs().tutorialPanel, 0);
        std::vector<std::pair<std::string, Box>> buttons;
        const TShellDialogIds& ids = ShellDialogIds();
        for (int d : {ids.actionPanel, app.dlg.overlayDialog}) {
            const TQLXDialog* dialog = app.Dialog(d);
            if (!dialog || !dialog->visible)
                continue;
            for (int e = 1; e <= dialog->elementCount; ++e)
                if (dialog->El(e).visible && dialog->El(e).kind == ekButton)
                    buttons.emplace_back(app.GetElementText(d, e), Rect(d, e));
        }
        int plates = 0;
        for (const TDrawnLabel& l : drawn) {
            if (l.kind != 1 && l.kind != 2)
                continue;
            ++plates;
            const Box b{l.box[0], l.box[1], l.box[2], l.box[3]};
            const std::string what = "\"" + l.text + "\" of seat " + std::to_string(l.seat) + " at " +
                                     std::to_string(b.x0) + "," + std::to_string(b.y0) + " to " + std::to_string(b.x1) +
                                     "," + std::to_string(b.y1);
            EXPECT_FALSE(Overlap(panel, b)) << what << " lies under the lesson panel";
            EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= app.viewportWidth && b.y1 <= app.viewportHeight)
                << what << " leaves the window";
            for (const auto& [text, r] : buttons)
                EXPECT_FALSE(Overlap(r, b)) << what << " lies under the button \"" << text << "\"";
            if (l.seat == 1 && ZZ_PLATES_GAME != gtBlackjack && ZZ_PLATES_GAME != gtSiebzehnUndVier)
                ExpectClearOfCards(b, what);
        }
        if (ZZ_PLATES_GAME == gtPoker)
            ExpectPokerTableClear(panel);
        else
            EXPECT_EQ(plates, cg.seatCount) << "every seat's name is shown";
        if (ZZ_PLATES_GAME == gtSkat)
            ExpectTrickFacesShow();
        if (const char* shots = getenv("ZZ_LESSON_SHOTS")) {
            app.DrawGui();
            WriteFrameImage(std::string(shots) + "/plates_" + std::to_string(app.viewportWidth) + "_" +
                                std::to_string(cg.gameType) + "_" + std::to_string(GetParam().lesson) + "_" +
                                std::to_string(Tutorial().current) + ".png",
                            app.viewportWidth, app.viewportHeight);
        }
        ++checked;
    }
    // Poker names its seats on the money plates of their stacks: every plate and every stack lies
    // inside the window and clear of the panel, and so does every card of the far seats' hands.
    void ExpectPokerTableClear(const Box& panel) {
        int drawn = 0;
        for (const auto& c : DrawnChipBoxes()) {
            const Box b{c[0], c[1], c[2], c[3]};
            const std::string what = "chips or a money plate at " + std::to_string(b.x0) + "," + std::to_string(b.y0) +
                                     " to " + std::to_string(b.x1) + "," + std::to_string(b.y1);
            EXPECT_FALSE(Overlap(panel, b)) << what << " lie under the lesson panel";
            EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= app.viewportWidth && b.y1 <= app.viewportHeight)
                << what << " leave the window";
            ++drawn;
        }
        EXPECT_GE(drawn, 1);
        for (int seat = 2; seat <= cg.seatCount; ++seat)
            for (int i = 1; i <= spi(seat).anzahl; ++i) {
                const ScreenQuad q = CardOutline(seat, i, 0.02f);
                for (const auto& corner : q)
                    EXPECT_FALSE(Overlap(panel, Box{corner[0], corner[1], corner[0] + 1, corner[1] + 1}))
                        << "card " << i << " of seat " << seat << " lies under the lesson panel";
            }
    }
    // The player's plate shares no pixel with a card of the hand or of the trick in the middle.
    void ExpectClearOfCards(const Box& b, const std::string& what) {
        std::vector<std::pair<std::string, ScreenQuad>> cards;
        for (int i = 1; i <= spi(1).anzahl; ++i)
            cards.emplace_back("hand card " + std::to_string(i), CardOutline(1, i, 0.02f));
        for (int i = 1; i <= spi(12).anzahl; ++i)
            cards.emplace_back("trick card " + std::to_string(i), CardOutline(12, i, 0.02f));
        for (const auto& [card, q] : cards) {
            int on = 0;
            for (double y = b.y0; y <= b.y1; y += 1)
                for (double x = b.x0; x <= b.x1; x += 1)
                    on += InsideQuad(q, x, y);
            EXPECT_EQ(on, 0) << what << " lies on the " << card;
        }
    }
    // Skat's lessons bring the hand up to the trick: every card in the trick shows at least three
    // quarters of its face, neither under the hand nor under a card played after it.
    void ExpectTrickFacesShow() {
        for (int t = 1; t <= spi(12).anzahl; ++t) {
            const ScreenQuad q = CardOutline(12, t, 0.02f);
            double x0 = q[0][0], y0 = q[0][1], x1 = x0, y1 = y0;
            for (const auto& corner : q) {
                x0 = std::min(x0, corner[0]), x1 = std::max(x1, corner[0]);
                y0 = std::min(y0, corner[1]), y1 = std::max(y1, corner[1]);
            }
            int inside = 0, hidden = 0;
            for (double y = y0; y <= y1; y += 1)
                for (double x = x0; x <= x1; x += 1) {
                    if (!InsideQuad(q, x, y))
                        continue;
                    ++inside;
                    bool under = false;
                    for (int i = 1; i <= spi(1).anzahl && !under; ++i)
                        under = InsideQuad(CardOutline(1, i, 0), x, y);
                    for (int later = t + 1; later <= spi(12).anzahl && !under; ++later)
                        under = InsideQuad(CardOutline(12, later, 0), x, y);
                    hidden += under ? 1 : 0;
                }
            EXPECT_LE(hidden * 4, inside) << "trick card " << t << " shows too little of its face: " << hidden << " of "
                                          << inside << " pixels hidden";
        }
    }
};

TEST_P(LessonPlatesGL, KeepEveryPlateClearAtEveryText) {
    const Case c = GetParam();
    ASSERT_TRUE(OpenForLesson(c.w, c.h));
    const TLessonWalkResult r = WalkLessonCheckingEachWait(app, clock, ZZ_PLATES_GAME, c.lesson,
                                                           [&](const std::string& where) { ExpectPlatesClear(where); });
    EXPECT_TRUE(r.ended);
    EXPECT_GE(checked, 2);
}

// Every lesson of the game at the wide and the 4:3 window.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (int w : {1280, 960})
        for (int lesson = 1; lesson <= ZZ_PLATES_LESSONS; ++lesson)
            cases.push_back(Case{w, 720, lesson});
    return cases;
}
INSTANTIATE_TEST_SUITE_P(Lessons, LessonPlatesGL, ::testing::ValuesIn(Cases()), [](const auto& info) {
    return std::string(ZZ_PLATES_NAME) + "_" + std::to_string(info.param.w) + "x" + std::to_string(info.param.h) +
           "_lesson" + std::to_string(info.param.lesson);
});

}  // namespace
