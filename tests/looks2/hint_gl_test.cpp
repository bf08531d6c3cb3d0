// The hint panel of every built game in the real main form, drawn offscreen at 1280 x 720 and
// 960 x 720: at each of seat 1's questions in a match of a fixed deal it leaves free the cards, piles
// and names on the table, the player's hand, the answer buttons and the question's heading (in
// Zurizud after seat 1 took the discard pile too; in Poker up to the river), the chips lying on
// the table and their money plates, and the answers it speaks of have faded in as it is read; an
// empty hint shows no panel; the close button shows its symbol.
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
#include "games/canasta/canasta.h"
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
#include "tests/support/workerwait.h"

namespace {

using Box = ScreenBox;

struct Case {
    const char* name;
    int gameType;
    int w, h;
};

const int kGames[][2] = {{gtCanasta, 0},  {gtRomme, 0},  {gtGinRummy, 0}, {gtSchnapsen, 0},
                         {gtSechsundsechzig, 0}, {gtWar, 0}, {gtOldMaid, 0}, {gtGoFish, 0},
                         {gtHearts, 0}, {gtMauMau, 0}, {gtSchwimmen, 0}, {gtJass, 0},
                         {gtPoker, 0},  {gtBlackjack, 0}};
const char* const kNames[] = {"Zurizud", "Romme", "GinRummy", "Schnapsen", "Sechsundsechzig", "War",
                              "OldMaid", "GoFish", "Hearts",  "MauMau",    "Schwimmen", "Jass",
                              "Poker",   "Blackjack"};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (size_t g = 0; g < std::size(kGames); ++g)
        for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{960, 720}})
            cases.push_back({kNames[g], kGames[g][0], w, h});
    return cases;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name << " at " << c.w << " x " << c.h; }

class HintPanelGL : public ::testing::TestWithParam<Case>, protected HintWalk {
protected:
    void SetUp() override {
        const Case& c = GetParam();
        Open(c.name, c.gameType, c.w, c.h, 5);
    }
    void TearDown() override { Close(); }
    // The panel's box on the screen.
    Box PanelBox() const { return DialogBox(ShellDialogIds().helpPanel); }
    // What the panel must leave free, each with what it is: every card of the table's piles and
    // melds, every name, label and turn marker, the answer buttons and the question's heading.
    std::vector<std::pair<Box, std::string>> KeepFree() {
        std::vector<std::pair<Box, std::string>> boxes;
        // Pile 14 is never drawn: it keeps cards out of sight. No question is about the stacks of
        // won tricks (seat + 6) in the trick games and War, nor about the opponents' closed hands in
        // the games where they are never clicked: a crowded table may lay the hint there. The top card
        // of a won stack in Schnapsen and Sechsundsechzig carries the stack's points: it stays free.
        const int g = GetParam().gameType;
        const bool wonStacks = g == gtSchnapsen || g == gtSechsundsechzig || g == gtWar || g == gtHearts;
        const bool points = g == gtSchnapsen || g == gtSechsundsechzig;
        const bool otherHands = g == gtMauMau || g == gtSchnapsen || g == gtSechsundsechzig || g == gtHearts ||
                                g == gtCanasta || g == gtSchwimmen || g == gtGoFish || g == gtJass ||
                                g == gtPoker;
        const auto aside = [&](int pile, int i) {
            if (wonStacks && pile >= 7 && pile <= 6 + cg.seatCount)
                return !(points && i == spi(pile).anzahl);
            return otherHands && pile >= 2 && pile <= cg.seatCount && !(g == gtPoker && GameHandFaceUp(pile));
        };
        for (int pile = 1; pile <= kTablePiles; ++pile)
            for (int i = 1; pile != 14 && i <= spi(pile).anzahl; ++i)
                if (!aside(pile, i))
                    boxes.push_back(
                        {CardScreenBox(pile, i), "card " + std::to_string(i) + " of pile " + std::to_string(pile)});
        for (const TDrawnMeldCard& m : DrawnMeldCards())
            boxes.push_back({{m.box[0], m.box[1], m.box[2], m.box[3]}, "a meld card"});
        // Poker names its seats on their money plates: a far seat's label and its talk say what the
        // seat did in the round, over its closed hand, where the panel may lie when no place is free.
        // A hand turned up at the showdown and the label naming it stay free.
        const auto pokerMove = [&](const TDrawnLabel& l) {
            return g == gtPoker &&
                   (l.kind == kDrawnSpeechBubble || (l.kind == 2 && l.seat >= 2 && !GameHandFaceUp(l.seat)));
        };
        for (const TDrawnLabel& l : DrawnLabels())
            if (!pokerMove(l))
                boxes.push_back({{l.box[0], l.box[1], l.box[2], l.box[3]},
                                 "label \"" + l.text + "\" of seat " + std::to_string(l.seat)});
        const int ap = ShellDialogIds().actionPanel;
        if (const TQLXDialog* d = app.Dialog(ap); d && d->visible) {
            const double sx = app.viewportWidth / 808.0, sy = app.viewportHeight / 608.0;
            for (int e = 1; e <= d->elementCount; ++e) {
                const TQLXElement& el = d->El(e);
                if (el.visible && el.kind == ekButton && el.width > 0 && el.height > 0)
                    boxes.push_back({{(d->x + el.x) * sx, (d->y + el.y) * sy, (d->x + el.x + el.width) * sx,
                                      (d->y + el.y + el.height) * sy},
                                     "answer button \"" + app.GetElementText(ap, e) + "\""});
                // The question's heading, in its bubble as wide as its text.
                if (double b[4]; el.visible && LabelBubbleBox(app, ap, e, b))
                    boxes.push_back({{b[0] * sx, b[1] * sy, b[2] * sx, b[3] * sy},
                                     "heading \"" + app.GetElementText(ap, e) + "\""});
            }
        }
        // The chips lying on the table and the money plates of the chip games, as the last frame drew them.
        for (const auto& b : DrawnChipBoxes())
            boxes.push_back({{b[0], b[1], b[2], b[3]}, "chips or a money plate"});
        // The table panel's markers beside the table (direction of play, suit, penalties).
        const TShellDialogIds& ids = ShellDialogIds();
        if (const TQLXDialog* d = app.Dialog(ids.tableDialog); d && d->visible) {
            const double sx = app.viewportWidth / 808.0, sy = app.viewportHeight / 608.0;
            for (int i = 1; i <= 6; ++i)
                if (const int e = ids.panelIndicators[i]; e >= 1 && e <= d->elementCount && d->El(e).visible &&
                                                          d->El(e).width > 0)
                    boxes.push_back({{(d->x + d->El(e).x) * sx, (d->y + d->El(e).y) * sy,
                                      (d->x + d->El(e).x + d->El(e).width) * sx,
                                      (d->y + d->El(e).y + d->El(e).height) * sy},
                                     "table marker " + std::to_string(i)});
        }
        return boxes;
    }
    // The panel's box lies over nothing it must leave free.
    void ExpectClear(const Box& hint) {
        for (const auto& [box, what] : KeepFree())
            EXPECT_TRUE(BoxesApart(hint, box)) << "the hint " << BoxText(hint) << " covers " << what << " "
                                               << BoxText(box);
    }
};

// At each of seat 1's first questions of a match (up to the first round's end) the hint stands inside the window and over none of
// the table's cards, names or the answer buttons.
TEST_P(HintPanelGL, LeavesTheQuestionsCardsNamesAndButtonsFree) {
    const Case& c = GetParam();
    const int helpPanel = ShellDialogIds().helpPanel;
    int shown = 0;
    // Zurizud's seat 1 takes the discard pile where it is offered: the question after the take
    // shows its heading ("Bitte noch 1 Karte legen") and its answers.
    bool pileTaken = false, askedAfterTake = false;
    // Poker's four questions are the hand's betting rounds, the last with the board whole; Blackjack's
    // first two its bet and its hand.
    const int questions = c.gameType == gtBlackjack ? 2 : 4;
    bool boardWhole = false;
    for (int n = 0; n < questions; ++n) {
        const int code = NextQuestion();
        if (code == 0 && RoundEnded())
            break;
        ASSERT_NE(code, 0);
        SCOPED_TRACE("prompt " + std::to_string(code) + " (question " + std::to_string(n + 1) + ")");
        askedAfterTake = askedAfterTake || pileTaken;
        boardWhole = boardWhole || (c.gameType == gtPoker && spi(poker::kBoard).anzahl == 5);
        FramesUntilFadedIn();
        const TQLXDialog* panel = app.Dialog(helpPanel);
        ASSERT_NE(panel, nullptr);
        // The frames drew the table as the question came: the labels and cards are where the
        // player sees them. A picture is kept when asked for.
        if (std::getenv("LOOKS2_SHOTS"))
            DrawnTable(c.w, c.h, true, "LOOKS2_SHOTS",
                       std::string("hint_") + c.name + "_" + std::to_string(c.w) + "_" + std::to_string(n + 1));
        if (panel->visible) {
            ++shown;
            const Box hint = PanelBox();
            EXPECT_GE(hint[0], -1) << BoxText(hint);
            EXPECT_GE(hint[1], -1) << BoxText(hint);
            EXPECT_LE(hint[2], c.w + 1) << BoxText(hint);
            EXPECT_LE(hint[3], c.h + 1) << BoxText(hint);
            ExpectClear(hint);
            // Its text is there to read, faded in fully with the panel and its close button.
            const std::string text = app.GetElementText(helpPanel, ShellDialogs().helpText);
            EXPECT_NE(text.find_first_not_of(" \r\n"), std::string::npos) << "an empty hint shows";
            EXPECT_EQ(panel->fade.alpha, 1.0f) << "the panel is still fading";
            for (const int e : {ShellDialogs().helpText, ShellDialogs().helpButton})
                EXPECT_EQ(panel->El(e).fade.alpha, 1.0f) << "element " << e << " of the hint is still fading";
            // The answers the hint speaks of stand there to be clicked as it is read.
            const int ap = ShellDialogIds().actionPanel;
            if (const TQLXDialog* d = app.Dialog(ap); d && cg.gs.prompt.questionOpen)
                for (int e = 1; e <= d->elementCount; ++e)
                    if (d->El(e).visible && d->El(e).kind == ekButton) {
                        EXPECT_EQ(d->fade.alpha, 1.0f) << "the answers' panel is still fading";
                        EXPECT_EQ(d->El(e).fade.alpha, 1.0f)
                            << "answer button \"" << app.GetElementText(ap, e) << "\" is still fading";
                    }
        }
        if (c.gameType == gtCanasta && !pileTaken && code == 81 &&
            cg.gs.prompt.secondTakePile == kCanastaDiscard) {
            cg.SubmitMove(mkTakeCard, kCanastaDiscard, spi(kCanastaDiscard).anzahl, nullptr, false, false);
            pileTaken = true;
            continue;
        }
        ComputerAnswers();
    }
    EXPECT_GT(shown, 0) << "no hint showed";
    if (c.gameType == gtCanasta) {
        EXPECT_TRUE(askedAfterTake) << "seat 1 never took the discard pile";
    }
    if (c.gameType == gtPoker) {
        EXPECT_TRUE(boardWhole) << "seat 1 was never asked with the board whole";
    }
}

INSTANTIATE_TEST_SUITE_P(Games, HintPanelGL, ::testing::ValuesIn(Cases()), [](const auto& info) {
    return std::string(info.param.name) + "_" + std::to_string(info.param.w);
});

}  // namespace
