// The hint panel and the answer buttons in the real main form of Skat, Schafkopf, Doppelkopf, Jass
// and Texas Hold'em, drawn offscreen at 1280 x 720 and 960 x 720: at seat 1's questions of a match
// of a fixed deal they lie over no card of the trick, the player's hand or an opponent's hand, over
// no seat's label and not over Jass's score board. And a window's reflection on the felt shows its
// box, not its text mirrored.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/help.h"
#include "core/workers.h"
#include "framework/gametypes.h"
#include "framework/qlxapp.h"
#include "framework/qlxelements.h"
#include "framework/qlxgui.h"
#include "games/casino/poker.h"
#include "games/casino/poker_rules.h"
#include "shell/diagcreate.h"
#include "shell/env.h"
#include "shell/help.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"
#include "tests/looks/tablefixture.h"
#include "tests/looks2/hintwalk.h"
#include "tests/support/fakes.h"
#include "tests/support/glframe.h"
#include "tests/support/workerwait.h"

namespace {

using Box = ScreenBox;

struct Case {
    const char* name;
    int gameType;
    int w, h;
    uint32_t seed = 5;  // the deal; in Doppelkopf one where the others' cards lie in the trick as seat 1 is asked
};

std::vector<Case> Cases() {
    const Case games[] = {{"Skat", gtSkat, 0, 0},
                          {"Schafkopf", gtSchafkopf, 0, 0},
                          {"Doppelkopf", gtDoppelkopf, 0, 0, 2},
                          {"Jass", gtJass, 0, 0},
                          {"Poker", gtPoker, 0, 0}};
    std::vector<Case> cases;
    for (const Case& g : games)
        for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{960, 720}})
            cases.push_back({g.name, g.gameType, w, h, g.seed});
    // A Jass deal whose later tricks leave the panel no room at its usual scales at 960 x 720 (it lay
    // over the trick): only a smaller one fits below the score board.
    cases.push_back({"JassTight", gtJass, 960, 720, 1});
    return cases;
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name << " at " << c.w << " x " << c.h;
}

class TableInPlay : public ::testing::TestWithParam<Case>, protected HintWalk {
protected:
    void Open(bool reflections) {
        const Case& c = GetParam();
        HintWalk::Open(c.name, c.gameType, c.w, c.h, c.seed, reflections);
    }
    void TearDown() override { Close(); }
    // What the player must see: the cards of the trick and of every hand (the won stacks aside:
    // no question is about them), every seat's name and label, the chips and money plates, and
    // Jass's score board with every line of its text.
    struct Seen {
        Box box;
        std::string what;
        bool ownHand = false;
    };
    std::vector<Seen> MustSee() {
        std::vector<Seen> boxes;
        const bool trickGame = GetParam().gameType != gtPoker;
        for (int pile = 1; pile <= kTablePiles; ++pile) {
            if (pile == 14 || (trickGame && pile >= 7 && pile <= 6 + cg.seatCount))
                continue;
            for (int i = 1; i <= spi(pile).anzahl; ++i)
                boxes.push_back({CardScreenBox(pile, i),
                                 "card " + std::to_string(i) + " of pile " + std::to_string(pile), pile == 1});
        }
        for (const TDrawnLabel& l : DrawnLabels())
            if (l.kind != kDrawnSpeechBubble)
                boxes.push_back({{l.box[0], l.box[1], l.box[2], l.box[3]},
                                 "label \"" + l.text + "\" of seat " + std::to_string(l.seat)});
        for (const auto& b : DrawnChipBoxes())
            boxes.push_back({{b[0], b[1], b[2], b[3]}, "chips or a money plate"});
        const int ip = ShellDialogs().ipanel, board = ShellDialogIds().scoreBoard;
        if (const TQLXDialog* d = app.Dialog(ip);
            d && d->visible && board > 0 && board <= d->elementCount && d->El(board).visible) {
            const TQLXElement& el = d->El(board);
            const int lines = static_cast<int>(BreakLabelLines(app.GetElementText(ip, board), el.fitWidth).size());
            boxes.push_back({DialogElementBox(app, ip, board, 21 * lines), "the score board"});
        }
        return boxes;
    }
    // The answer buttons shown, each with its caption.
    std::vector<std::pair<Box, std::string>> AnswerButtons() {
        std::vector<std::pair<Box, std::string>> boxes;
        const int ap = ShellDialogIds().actionPanel;
        const TQLXDialog* d = app.Dialog(ap);
        if (!d || !d->visible)
            return boxes;
        for (int e = 1; e <= d->elementCount; ++e)
            if (d->El(e).visible && d->El(e).kind == ekButton && d->El(e).width > 0)
                boxes.push_back({DialogElementBox(app, ap, e), "answer button \"" + app.GetElementText(ap, e) + "\""});
        return boxes;
    }
};

using HintCoverGL = TableInPlay;

// At seat 1's questions through the first deal (bids, game choices, announcements and the cards it
// plays to the tricks; Poker's betting rounds up to the river) neither the hint panel nor an answer
// button lies over a card, a label or the score board the player must see.
TEST_P(HintCoverGL, NothingLiesOverThePlay) {
    Open(false);
    const Case& c = GetParam();
    const int helpPanel = ShellDialogs().helpPanel;
    int shown = 0, asked = 0;
    const int questions = c.gameType == gtPoker ? 4 : 8;
    for (int n = 0; n < questions; ++n) {
        const int code = NextQuestion();
        if (code == 0)
            break;
        ++asked;
        SCOPED_TRACE("prompt " + std::to_string(code) + " (question " + std::to_string(n + 1) + ")");
        FramesUntilFadedIn();
        if (std::getenv("HINTCOVER_SHOTS"))
            DrawnTable(c.w, c.h, true, "HINTCOVER_SHOTS",
                       std::string("hintcover_") + c.name + "_" + std::to_string(c.w) + "_" + std::to_string(n + 1));
        const std::vector<Seen> see = MustSee();
        std::vector<std::pair<Box, std::string>> over = AnswerButtons();
        const int shownBefore = shown;
        if (const TQLXDialog* panel = app.Dialog(helpPanel); panel && panel->visible) {
            ++shown;
            over.push_back({DialogBox(helpPanel), "the hint panel"});
        }
        // The row of answers at the window's foot stands over the lower half of the player's own
        // cards, their corners free to read, as every game's answers stand there: the hint panel alone
        // keeps off the own hand.
        const size_t answers = over.size() - (shown > shownBefore ? 1 : 0);
        for (size_t k = 0; k < over.size(); ++k)
            for (const Seen& below : see)
                if (k >= answers || !below.ownHand) {
                    EXPECT_TRUE(BoxesApart(over[k].first, below.box))
                        << over[k].second << " " << BoxText(over[k].first) << " lies over " << below.what << " "
                        << BoxText(below.box);
                }
        ComputerAnswers();
    }
    EXPECT_GT(asked, 1) << "seat 1 was hardly asked";
    EXPECT_GT(shown, 0) << "no hint showed";
}

INSTANTIATE_TEST_SUITE_P(Games, HintCoverGL, ::testing::ValuesIn(Cases()), [](const auto& info) {
    return std::string(info.param.name) + "_" + std::to_string(info.param.w);
});

using ReflectionTextGL = TableInPlay;

// The felt below the hint panel, with the dialogs' reflections on: the same whatever the panel says.
// A mirror image of the panel showed its text upside down on the table.
TEST_P(ReflectionTextGL, TheFeltBelowAWindowShowsNoMirroredText) {
    Open(true);
    const Case& c = GetParam();
    ASSERT_NE(NextQuestion(), 0);
    FramesUntilFadedIn();
    const int helpPanel = ShellDialogs().helpPanel, helpText = ShellDialogs().helpText;
    const TQLXDialog* panel = app.Dialog(helpPanel);
    ASSERT_TRUE(panel && panel->visible) << "no hint showed";
    const std::string text = app.GetElementText(helpPanel, helpText);
    // The table with its reflections, the dialogs drawn and copied for the next frame's reflection,
    // twice: the second frame's reflection shows the first frame's window.
    const auto felt = [&](bool reflected) {
        GLFrame f;
        for (int k = 0; k < 2; ++k) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            RenderScene(5, false);
            if (reflected) {
                app.DrawReflectionPasses();
                EXPECT_TRUE(app.reflectionPassesDrawn);
            }
            f = ReadGLFrame(c.w, c.h);
            app.DrawGui();
            app.CopyScreenForOverlay();
        }
        return f;
    };
    const GLFrame plain = felt(false), written = felt(true);
    app.SetElementText(helpPanel, helpText, 0, std::string(text.size(), ' '));
    const GLFrame blank = felt(true);
    app.SetElementText(helpPanel, helpText, 0, text);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // GL rows from below: from the panel's lower edge down by its height.
    const Box b = DialogBox(helpPanel);
    const double edge = c.h - b[3];
    const double below = std::max(0.0, edge - (b[3] - b[1]));
    EXPECT_EQ(ChangedPixels(written, blank, b[0], below, b[2], edge, 2), 0)
        << "the panel's text shows on the felt below it";
    // The panel's box is mirrored there all the same.
    EXPECT_GT(ChangedPixels(plain, written, b[0], below, b[2], edge, 6), 1000) << "no reflection below the panel";
}

INSTANTIATE_TEST_SUITE_P(Games, ReflectionTextGL,
                         ::testing::Values(Case{"Skat", gtSkat, 1280, 720}, Case{"Jass", gtJass, 960, 720}),
                         [](const auto& info) {
                             return std::string(info.param.name) + "_" + std::to_string(info.param.w);
                         });

}  // namespace
