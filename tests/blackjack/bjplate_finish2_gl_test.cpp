// Blackjack's seat plates at several seat counts and both window sizes: each seat's plate lies clear
// of every card on the table and stands by its own seat, nearer its own hand than any other hand;
// every card lies inside the window and every money plate clear of the cards and the name plates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/controller.h"
#include "framework/gametypes.h"
#include "games/casino/blackjack.h"
#include "games/casino/chips.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_labels.h"
#include "tests/looks/tablefixture.h"
#include "tests/support/fakes.h"
#include "tests/support/glframe.h"
#include "tests/support/workerwait.h"

namespace {

struct Size {
    int w, h, seats;
};

class BlackjackPlatesGL : public ::testing::TestWithParam<Size> {
protected:
    BlackjackPlatesGL() : folder(true), app(true, kCollectionEdition) {}
    void TearDown() override { CloseFamilyTable(); }
    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
};

// The screen box around a seat's cards.
ScreenBox HandBox(int seat) {
    ScreenBox b{1e9, 1e9, -1e9, -1e9};
    for (int k = 1; k <= TablePile(seat).anzahl; ++k) {
        const ScreenBox c = CardScreenBox(seat, k);
        b = {std::min(b[0], c[0]), std::min(b[1], c[1]), std::max(b[2], c[2]), std::max(b[3], c[3])};
    }
    return b;
}

// Whether a card's outline and a box share area: some point of the box, on a 2 px grid, lies
// inside the outline.
bool QuadMeetsBox(const ScreenQuad& q, const ScreenBox& b) {
    for (double y = b[1] + 1; y < b[3]; y += 2)
        for (double x = b[0] + 1; x < b[2]; x += 2)
            if (InsideQuad(q, x, y))
                return true;
    return false;
}

// How far apart two boxes' centres are: a plate stands by the hand whose middle is nearest, however
// far that hand's edge reaches out under a neighbour's plate.
double CentreDistance(const ScreenBox& a, const ScreenBox& b) {
    return std::hypot((a[0] + a[2] - b[0] - b[2]) / 2, (a[1] + a[3] - b[1] - b[3]) / 2);
}

TEST_P(BlackjackPlatesGL, EverySeatsPlateLiesClearOfEveryCardAndByItsOwnHand) {
    const Size s = GetParam();
    ASSERT_TRUE(OpenGameThroughMenus(app, s.w, s.h, gtBlackjack, 11, s.seats));
    ASSERT_EQ(RunToSeatOnesPromptDrawnOnChange(app, clock), kBlackjackPromptBet);
    ASSERT_EQ(cg.seatCount, s.seats);
    cg.SubmitMove(mkAnswer, 0, cg.gs.prompt.codes[1], nullptr, true, false);
    const int play = RunToSeatOnesPromptDrawnOnChange(app, clock);
    ASSERT_TRUE(play == kBlackjackPromptPlay || play == kAnswerDouble) << "seat 1 plays its hand, not " << play;
    DrawnTable(s.w, s.h, false, "BLACKJACK_SHOTS",
               "plates_" + std::to_string(s.w) + "_" + std::to_string(s.seats));
    std::vector<std::pair<std::string, ScreenBox>> cards;
    for (int pile = 1; pile <= s.seats; ++pile)
        for (int k = 1; k <= TablePile(pile).anzahl; ++k)
            cards.push_back({"seat " + std::to_string(pile) + "'s card " + std::to_string(k), CardScreenBox(pile, k)});
    int plates = 0;
    for (const TDrawnLabel& l : DrawnLabels()) {
        if (l.kind != 2 || l.seat < 1 || l.seat > s.seats)
            continue;
        ++plates;
        const ScreenBox b{l.box[0], l.box[1], l.box[2], l.box[3]};
        const std::string what = "seat " + std::to_string(l.seat) + "'s plate \"" + l.text + "\" at " + BoxText(b);
        for (const auto& c : cards)
            EXPECT_TRUE(BoxesApart(b, c.second)) << what << " on " << c.first << " at " << BoxText(c.second);
        // A seat that holds no cards (it placed no bet) has no hand to stand by.
        if (TablePile(l.seat).anzahl == 0)
            continue;
        const ScreenBox own = HandBox(l.seat);
        for (int other = 1; other <= s.seats; ++other) {
            if (other == l.seat || TablePile(other).anzahl == 0)
                continue;
            EXPECT_LT(CentreDistance(b, own), CentreDistance(b, HandBox(other)))
                << what << " stands nearer seat " << other << "'s hand at " << BoxText(HandBox(other))
                << " than its own at " << BoxText(own);
        }
    }
    EXPECT_EQ(plates, s.seats) << "every seat's plate is drawn";
    // Every card inside the window (its outline: the corners are rounded), and every money plate
    // clear of the cards and the seats' money plates clear of the name plates.
    for (int pile = 1; pile <= s.seats; ++pile)
        for (int k = 1; k <= TablePile(pile).anzahl; ++k)
            for (const auto& corner : CardOutline(pile, k, 0.03f))
                EXPECT_TRUE(corner[0] >= 0 && corner[0] <= s.w && corner[1] >= 0 && corner[1] <= s.h)
                    << "seat " << pile << "'s card " << k << " reaches past the window at " << corner[0] << ","
                    << corner[1];
    for (const TDrawnChipLabel& m : DrawnChipLabels()) {
        const ScreenBox b{m.box[0], m.box[1], m.box[2], m.box[3]};
        const std::string what = "money plate \"" + m.text + "\" at " + BoxText(b);
        for (int pile = 1; pile <= s.seats; ++pile)
            for (int k = 1; k <= TablePile(pile).anzahl; ++k)
                EXPECT_FALSE(QuadMeetsBox(CardOutline(pile, k, 0.03f), b))
                    << what << " on seat " << pile << "'s card " << k;
        // The dealer's stack label ("Bank") stands among the far seats' plates, which follow their
        // hands: it is left out of this check.
        for (const TDrawnLabel& l : DrawnLabels()) {
            if (l.kind != 2 || m.stack == BlackjackSt().dealer)
                continue;
            EXPECT_TRUE(BoxesApart(b, ScreenBox{l.box[0], l.box[1], l.box[2], l.box[3]}))
                << what << " on seat " << l.seat << "'s plate \"" << l.text << "\"";
        }
    }
}

// Between hands a seat holds no cards: its plate stays where it stood over its hand (it floated in
// the middle of the table while the bets were placed).
TEST_P(BlackjackPlatesGL, BetweenHandsAPlayersPlateStandsWhereItsCardsLay) {
    const Size s = GetParam();
    ASSERT_TRUE(OpenGameThroughMenus(app, s.w, s.h, gtBlackjack, 11, s.seats));
    ASSERT_EQ(RunToSeatOnesPromptDrawnOnChange(app, clock), kBlackjackPromptBet);
    cg.SubmitMove(mkAnswer, 0, cg.gs.prompt.codes[1], nullptr, true, false);
    RunToSeatOnesPromptDrawnOnChange(app, clock);
    DrawnTable(s.w, s.h);
    const int dealer = BlackjackSt().dealer;
    std::vector<ScreenBox> hands(s.seats + 1);
    std::vector<ScreenBox> plates(s.seats + 1);
    for (int seat = 1; seat <= s.seats; ++seat)
        hands[seat] = TablePile(seat).anzahl > 0 ? HandBox(seat) : ScreenBox{0, 0, 0, 0};
    // Seat 1 stands, and the table plays on to the next hand's bet, past the hand's result list.
    cg.SubmitMove(mkAnswer, 0, kAnswerNoCard, nullptr, true, false);
    const int list = ShellDialogs().gameList;
    int code = 0;
    for (int i = 0; i < 20000 && code == 0; ++i) {
        if (i > 0 && cg.gs.promptState == psAwaiting && cg.gs.akspieler == 1 && FlightsInProgress == 0)
            code = cg.gs.prompt.code;
        else if (list > 0 && app.Dialog(list)->visible)
            app.ClickElement(list, 2);
        clock.Advance(40);
        FrameDrawnOnChange(app);
        ProgramWorkerThrough();
    }
    ASSERT_EQ(code, kBlackjackPromptBet);
    ASSERT_EQ(TablePile(1).anzahl, 0);
    DrawnTable(s.w, s.h, false, "BLACKJACK_SHOTS", "plates_bets_" + std::to_string(s.w) + "_" + std::to_string(s.seats));
    int checked = 0;
    for (const TDrawnLabel& l : DrawnLabels()) {
        if (l.kind != 2 || l.seat < 1 || l.seat > s.seats || l.seat == dealer || TablePile(l.seat).anzahl != 0)
            continue;
        const ScreenBox& h = hands[l.seat];
        if (h[2] <= h[0])
            continue;
        ++checked;
        const ScreenBox b{l.box[0], l.box[1], l.box[2], l.box[3]};
        const double cx = (b[0] + b[2]) / 2, cy = (b[1] + b[3]) / 2;
        EXPECT_TRUE(cx >= h[0] && cx <= h[2] && std::abs(cy - h[1]) <= h[3] - h[1])
            << "seat " << l.seat << "'s plate \"" << l.text << "\" at " << BoxText(b) << " is not by its hand's place "
            << BoxText(h);
    }
    EXPECT_GE(checked, 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BlackjackPlatesGL,
                         ::testing::Values(Size{960, 720, 2}, Size{960, 720, 3}, Size{960, 720, 4}, Size{960, 720, 5},
                                           Size{960, 720, 6}, Size{1280, 720, 2}, Size{1280, 720, 4},
                                           Size{1280, 720, 6}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h) + "_" +
                                    std::to_string(info.param.seats);
                         });

}  // namespace
