// Blackjack's chips through the real chip-move queue: bets and a double booked onto the bet spots,
// and every seat settled by its result, each seat's stack and bet spot together changing by exactly
// the seat's amount.
#include <gtest/gtest.h>

#include "core/controller.h"
#include "core/results.h"
#include "framework/qlxapp.h"
#include "games/casino/blackjack.h"
#include "games/casino/chips.h"
#include "table/glu.h"
#include "tests/support/fakes.h"
#include "tests/support/globals.h"

namespace {

class BlackjackChips : public ::testing::Test {
protected:
    BlackjackChips() {
        ResetGameAndTableState();
        InstallTableEngine();
        BlackjackSt() = TBlackjackState();
        cg.gameType = gtBlackjack;
        SeatCount = 5;  // the dealer is seat 3
        cg.gs.phase = bpPlay;
        CreateChipQueue();
        ChipQueue()->Clear();
        InstallChipServices();
        for (int s = 1; s <= kChipStacks; ++s)
            SetupChipStacks(s, s == kChipBank ? 0 : 1);
        for (int s : {1, 2, 4, 5})
            EXPECT_TRUE(LayoutChipStack(s, 1, 25, -1, 0));  // 100 units each
        BlackjackStartSeats(true);
    }
    ~BlackjackChips() override {
        FreeChipQueue();
        ResetGameAndTableState();
    }
    // Frames until the queue is idle.
    void Settle() {
        for (int f = 0; f < 5000; ++f) {
            clock.Advance(16);
            if (ChipQueue()->CheckIdle())
                return;
            ChipQueue()->Animate();
            DrawChips(7);
            RemoveGoneChips();
        }
        FAIL() << "the chip queue never settled";
    }
    // As the game's step does before every phase: change is made with the bank until no stack needs
    // any, so that every amount can be paid in exact chips.
    void MakeChange() {
        for (int i = 0; i < 50 && ChipQueue()->NeedsChange(); ++i) {
            ChipQueue()->LowTerminateNew();
            Settle();
        }
        ASSERT_FALSE(ChipQueue()->NeedsChange());
    }
    static int Seat(int s) { return ChipStackTotal(s) + ChipStackTotal(s + 8); }

    TQLXApplication app{false};
    FakeClock clock;
};

TEST_F(BlackjackChips, BetsDoublesAndSettlements) {
    TBlackjackState& st = BlackjackSt();
    MakeChange();
    for (int s : {1, 2, 4, 5})
        BlackjackBookBet(s, 10);
    BlackjackBookBet(2, 0);  // nothing
    Settle();
    for (int s : {1, 2, 4, 5}) {
        EXPECT_EQ(ChipStackTotal(s), 90) << s;
        EXPECT_EQ(ChipStackTotal(s + 8), 10) << s;
        EXPECT_EQ(st.work[s].bet, 10) << s;
    }
    // Seat 2 doubles.
    MakeChange();
    BlackjackBookBet(2, st.work[2].bet);
    st.work[2].doubled = 1;
    Settle();
    EXPECT_EQ(ChipStackTotal(2), 80);
    EXPECT_EQ(ChipStackTotal(2 + 8), 20);
    EXPECT_EQ(st.work[2].bet, 20);

    MakeChange();
    // Seat 1 wins with a blackjack (15), seat 2 wins its double (20), seat 4 pushes, seat 5 busts.
    st.work[1].result = 1;
    st.work[1].amount = 15;
    st.work[2].result = 1;
    st.work[2].amount = 20;
    st.work[4].result = 0;
    st.work[4].amount = 0;
    BlackjackSettleChips(5, false);
    for (int s : {1, 2, 4})
        BlackjackSettleChips(s, true);
    BlackjackSettleChips(3, true);  // the dealer moves nothing
    Settle();
    EXPECT_EQ(st.work[5].result, -1);
    EXPECT_EQ(st.work[5].amount, -10);
    int sum = 0;
    for (int s : {1, 2, 4, 5}) {
        EXPECT_EQ(Seat(s), 100 + st.work[s].amount) << s;
        EXPECT_EQ(ChipStackTotal(s + 8), 0) << s;
        EXPECT_EQ(st.work[s].state, bsDone) << s;
        sum += st.work[s].amount;
    }
    EXPECT_EQ(st.work[3].state, bsDone);
    EXPECT_EQ(sum, 25);
    // The round's scores: the players' amounts, the dealer minus their sum.
    const TGameResult r = BlackjackRoundScores();
    EXPECT_EQ(r.scores[1], 15);
    EXPECT_EQ(r.scores[5], -10);
    EXPECT_EQ(r.scores[3], -25);
    EXPECT_EQ(st.work[3].amount, -25);
    EXPECT_EQ(r.scores[6], 0);
    EXPECT_EQ(ChipStackTotal(3), 0);
}

}  // namespace
