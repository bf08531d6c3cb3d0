// Texas Hold'em's labels at every seat count and both window sizes: each seat's money label and
// each seat's own label lies clear of every card on the table, the board, the stock and the hands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/controller.h"
#include "games/casino/chips.h"
#include "games/casino/poker.h"
#include "games/casino/poker_rules.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_labels.h"
#include "tests/looks/tablefixture.h"
#include "tests/support/fakes.h"
#include "tests/support/glframe.h"

namespace {

// Plays Hold'em to its showdown for each pairing of window size and seat count, then tests the
// drawn label boxes against the card boxes. Each Size opens its own game through the menus; seat 1
// answers its bet prompts while the table runs on in undrawn frames until no card is in flight.
// One frame is then drawn, the boxes of the cards in the piles are gathered, and the labels are
// held against them with BoxesApart.
struct Size {
    int w, h, seats;
};

class PokerLabelsGL : public ::testing::TestWithParam<Size> {
protected:
    PokerLabelsGL() : folder(true), app(true, kCollectionEdition) {}
    void TearDown() override { CloseFamilyTable(); }
    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
};

TEST_P(PokerLabelsGL, EveryMoneyLabelAndSeatLabelLiesClearOfEveryCard) {
    const Size s = GetParam();
    ASSERT_TRUE(OpenGameThroughMenus(app, s.w, s.h, gtPoker, 11, s.seats));
    ASSERT_EQ(RunToSeatOnesPromptDrawnOnChange(app, clock), poker::kPromptBet);
    ASSERT_EQ(cg.seatCount, s.seats);
    // On to the showdown, seat 1 checking or calling, the table at rest.
    for (int i = 0; i < 8000 && !(cg.gs.phase == 4 && cg.gs.step >= 10); ++i) {
        // Answers only a bet prompt that waits for seat 1; at other times the frame just runs on,
        // and the other seats get no answer from here.
        if (cg.gs.promptState == psAwaiting && cg.gs.akspieler == 1 && cg.gs.prompt.code == poker::kPromptBet) {
            const poker::TPokerTable& t = poker::PokerSt().t;
            // A setsum below poteinsatz means seat 1 still owes chips: with 4 against 10 it calls,
            // with 10 against 10 it checks. It never folds here.
            cg.SubmitMove(mkAnswer, 0, t.seats[1].setsum < t.poteinsatz ? poker::mvCall : poker::mvCheck, nullptr,
                          true, false);
        }
        UndrawnFrame(app, clock, 40);
    }
    for (int i = 0; i < 400 && FlightsInProgress > 0; ++i)
        UndrawnFrame(app, clock, 40);
    // Both loops also stop at a frame limit, so this fails a run that ended without a whole board,
    // where fewer cards would be tested.
    ASSERT_EQ(TablePile(12).anzahl, 5);
    DrawnTable(s.w, s.h, false, "POKER_SHOTS", ("labels_" + std::to_string(s.w) + "_" + std::to_string(s.seats)).c_str());
    std::vector<std::pair<std::string, ScreenBox>> cards;
    // An empty pile adds nothing, as k runs from 1 to anzahl, so one list of piles serves every
    // seat count.
    for (int pile : {1, 2, 3, 4, 5, 6, 11, 12})
        for (int k = 1; k <= TablePile(pile).anzahl; ++k)
            cards.push_back({"pile " + std::to_string(pile) + " card " + std::to_string(k), CardScreenBox(pile, k)});
    for (const TDrawnChipLabel& l : DrawnChipLabels()) {
        const ScreenBox b{l.box[0], l.box[1], l.box[2], l.box[3]};
        for (const auto& c : cards)
            EXPECT_TRUE(BoxesApart(b, c.second)) << "money label \"" << l.text << "\" at " << BoxText(b) << " on "
                                                 << c.first << " at " << BoxText(c.second);
    }
    for (const TDrawnLabel& l : DrawnLabels()) {
        if (l.kind != 2)
            continue;
        const ScreenBox b{l.box[0], l.box[1], l.box[2], l.box[3]};
        for (const auto& c : cards)
            EXPECT_TRUE(BoxesApart(b, c.second)) << "seat " << l.seat << "'s label \"" << l.text << "\" at "
                                                 << BoxText(b) << " on " << c.first << " at " << BoxText(c.second);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PokerLabelsGL,
                         ::testing::Values(Size{960, 720, 2}, Size{960, 720, 3}, Size{960, 720, 4}, Size{1280, 720, 2},
                                           Size{1280, 720, 3}, Size{1280, 720, 4}),
                         [](const auto& info) {
                             // gtest takes only letters, digits and underscores in a test's name;
                             // the first size becomes 960x720_2.
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h) + "_" +
                                    std::to_string(info.param.seats);
                         });

}  // namespace
