// Betting: the blinds and their rise, who acts, the limits of each variant, the raise clamp.
#include <gtest/gtest.h>

#include <vector>

#include "games/casino/poker_rules.h"

using namespace poker;

namespace {

struct Chips : IPokerChips {
    int32_t stack[kMaxSeats + 1] = {};
    int32_t pot = 0;
    int32_t Stack(int seat) const override { return stack[seat]; }
    void ToPot(int seat, int32_t amount) override {
        stack[seat] -= amount;
        pot += amount;
    }
};

// A table of n seats each holding `credit`, blinds chosen and posted, the pre-flop round set up.
struct Hand {
    TPokerTable t;
    Chips chips;
    Hand(int n, int32_t credit, int32_t minimum, int variant = 0) {
        t.n = n;
        t.startCredit = credit;
        t.splitLimit = variant == 2;
        t.potLimit = variant == 1;
        SetMinimum(t, minimum);
        for (int s = 1; s <= n; ++s) {
            t.seats[s].state = ssInHand;
            chips.stack[s] = credit;
        }
        ChooseBlinds(t);
        PostBlinds(t, chips);
        t.bettingPhase = 1;
        SetupBettingRound(t, 1, chips);
    }
    MoveResult Act(int code, int32_t amount = 0) {
        SeatComesOnTurn(t, chips);
        return ApplyMove(t, chips, code, amount, IdleCaseMemory());
    }
};

}  // namespace

TEST(PokerBetting, BlindsRiseEveryIntervalWhileSomeoneCanPayTwice) {
    TPokerTable t;
    t.n = 3;
    t.startCredit = 200;
    t.blindInterval = 5;
    SetMinimum(t, 10);
    Chips chips;
    for (int s = 1; s <= 3; ++s) {
        t.seats[s].state = ssInHand;
        chips.stack[s] = 1000;
    }
    std::vector<int32_t> seen = {t.minimum};
    for (t.gamesPlayed = 1; t.gamesPlayed <= 30; ++t.gamesPlayed) {
        const int32_t next = NextMinimumBet(t, chips);
        if (t.gamesPlayed % 5 != 0) {
            EXPECT_EQ(next, t.minimum) << "game " << t.gamesPlayed;
        }
        if (next != t.minimum)
            seen.push_back(next);
        SetMinimum(t, next);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{10, 20, 40, 80, 160, 260, 360}));
    // Nobody in the hand holds twice the minimum: it stays.
    for (int s = 1; s <= 3; ++s)
        chips.stack[s] = 2 * t.minimum - 1;
    t.gamesPlayed = 35;
    EXPECT_EQ(NextMinimumBet(t, chips), t.minimum);
}

TEST(PokerBetting, BlindsArePostedAndTheDealerSitsBeforeTheSmallBlind) {
    Hand h(4, 200, 5);
    EXPECT_EQ(h.t.smallBlindSeat, 1);  // the first hand starts from seat 0
    EXPECT_EQ(h.t.bigBlindSeat, 2);
    EXPECT_EQ(h.t.dealerSeat, 4);
    EXPECT_EQ(h.t.seats[1].setsum, 2);  // a small blind of 5 is 2
    EXPECT_EQ(h.t.seats[2].setsum, 5);
    EXPECT_EQ(h.t.pot, 7);
    EXPECT_EQ(h.chips.pot, 7);
    EXPECT_EQ(h.t.poteinsatz, 5);
    // Heads-up the dealer is the big blind.
    Hand two(2, 100, 10);
    EXPECT_EQ(two.t.dealerSeat, two.t.bigBlindSeat);
    EXPECT_NE(two.t.smallBlindSeat, two.t.bigBlindSeat);
}

TEST(PokerBetting, PreflopRoundEndsWhenEveryoneCalledAndTheBigBlindChecked) {
    Hand h(3, 200, 10);
    EXPECT_EQ(h.Act(mvCall), MoveResult::applied);  // seat 3
    EXPECT_EQ(h.t.seatOnTurn, 3);
    EXPECT_FALSE(PokerRoundComplete(h.t));
    EXPECT_EQ(h.Act(mvCall), MoveResult::applied);  // small blind completes
    EXPECT_FALSE(PokerRoundComplete(h.t));
    EXPECT_EQ(h.Act(mvCheck), MoveResult::applied);  // big blind
    EXPECT_EQ(h.t.seatOnTurn, 2);
    EXPECT_TRUE(PokerRoundComplete(h.t));
    EXPECT_EQ(h.t.pot, 30);
    EXPECT_TRUE(PokerCheckBets(h.t));
}

TEST(PokerBetting, SplitLimitCapsTheRaisesOfARound) {
    Hand h(2, 10000, 10, 2);
    // Pre-flop: three raises, then no fourth.
    for (int i = 0; i < 3; ++i) {
        SeatComesOnTurn(h.t, h.chips);
        ASSERT_TRUE(h.t.seats[h.t.seatOnTurn].mayRaise) << "raise " << i + 1;
        EXPECT_EQ(h.t.raiseMaximum, 10);
        ASSERT_EQ(ApplyMove(h.t, h.chips, mvRaise, 10, IdleCaseMemory()), MoveResult::applied);
    }
    SeatComesOnTurn(h.t, h.chips);
    EXPECT_FALSE(h.t.seats[h.t.seatOnTurn].mayRaise);
    EXPECT_FALSE(h.t.seats[h.t.seatOnTurn].mayAllIn);
    EXPECT_EQ(ApplyMove(h.t, h.chips, mvCall, 0, IdleCaseMemory()), MoveResult::applied);
    ASSERT_TRUE(PokerRoundComplete(h.t));
    // The turn: raises of the big bet (twice the minimum), four of them, then no fifth.
    SetupBettingRound(h.t, 5, h.chips);
    for (int i = 0; i < 4; ++i) {
        SeatComesOnTurn(h.t, h.chips);
        ASSERT_TRUE(h.t.seats[h.t.seatOnTurn].mayRaise) << "raise " << i + 1;
        EXPECT_EQ(h.t.raiseMaximum, 20);
        // A raise above the limit is brought down to it.
        ASSERT_EQ(ApplyMove(h.t, h.chips, mvRaise, 500, IdleCaseMemory()), MoveResult::applied);
        EXPECT_EQ(h.t.seats[h.t.seatOnTurn].lastRaise, 20);
    }
    SeatComesOnTurn(h.t, h.chips);
    EXPECT_FALSE(h.t.seats[h.t.seatOnTurn].mayRaise);
}

TEST(PokerBetting, PotLimitBoundsRaiseAndAllIn) {
    Hand h(3, 1000, 10, 1);
    SeatComesOnTurn(h.t, h.chips);
    EXPECT_EQ(h.t.raiseMaximum, 15);  // the pot: blinds of 5 and 10
    EXPECT_FALSE(h.t.seats[h.t.seatOnTurn].mayAllIn);
    ASSERT_EQ(ApplyMove(h.t, h.chips, mvRaise, 400, IdleCaseMemory()), MoveResult::applied);
    EXPECT_EQ(h.t.seats[3].setsum, 25);  // the call of 10 and a raise of the pot, 15
    EXPECT_EQ(h.t.poteinsatz, 25);
}

TEST(PokerBetting, RaisesAreClampedOrRefused) {
    Hand h(3, 200, 10);
    SeatComesOnTurn(h.t, h.chips);
    const TPokerTable before = h.t;
    const int faults = PokerFaultCount();
    for (int32_t r : {0, -5}) {
        EXPECT_EQ(ApplyMove(h.t, h.chips, mvRaise, r, IdleCaseMemory()), MoveResult::refused);
        EXPECT_EQ(h.t.pot, before.pot);
        EXPECT_EQ(h.t.rminimum, before.rminimum);
        EXPECT_EQ(h.t.poteinsatz, before.poteinsatz);
        EXPECT_EQ(h.t.seatOnTurn, before.seatOnTurn);
    }
    EXPECT_EQ(PokerFaultCount(), faults + 2);
    // Below the minimum raise: raised to it.
    ASSERT_EQ(ApplyMove(h.t, h.chips, mvRaise, 3, IdleCaseMemory()), MoveResult::applied);
    EXPECT_EQ(h.t.rminimum, 10);
    EXPECT_EQ(h.t.poteinsatz, 20);
    EXPECT_EQ(h.t.seats[3].setsum, 20);
    // A raise beyond the stack is an all-in of the stack.
    SeatComesOnTurn(h.t, h.chips);
    ASSERT_EQ(h.t.seatOnTurn, 1);
    ASSERT_EQ(ApplyMove(h.t, h.chips, mvRaise, 100000, IdleCaseMemory()), MoveResult::applied);
    EXPECT_TRUE(h.t.seats[1].allIn);
    EXPECT_EQ(h.chips.stack[1], 0);
    EXPECT_EQ(h.t.seats[1].setsum, 200);
    EXPECT_EQ(h.t.poteinsatz, 200);
    EXPECT_EQ(h.t.pot, h.chips.pot);
    EXPECT_TRUE(PokerCheckBets(h.t));
    EXPECT_EQ(PokerFaultCount(), faults + 2);
}

TEST(PokerBetting, LargestRaiseForAShortStackIsNeverNegative) {
    Hand h(3, 200, 10);
    struct Row {
        int32_t stack, expected;
        bool mayRaise;
    } rows[] = {{200, 190, true}, {25, 15, true}, {15, 5, false}, {10, 0, false}, {4, 0, false}};
    for (const Row& row : rows) {
        h.chips.stack[3] = row.stack;
        SeatComesOnTurn(h.t, h.chips);
        ASSERT_EQ(h.t.seatOnTurn, 3);
        EXPECT_EQ(LargestRaise(h.t, h.chips), row.expected) << row.stack;
        EXPECT_EQ(static_cast<bool>(h.t.seats[3].mayRaise), row.mayRaise) << row.stack;
        EXPECT_TRUE(h.t.seats[3].mayAllIn);
        h.t.seatOnTurn = 2;
    }
}

TEST(PokerBetting, ShortCallGoesAllInAndNoSeatQualifyingKeepsTheSeat) {
    Hand h(3, 200, 10);
    h.chips.stack[3] = 6;
    ASSERT_EQ(h.Act(mvCall), MoveResult::applied);
    EXPECT_TRUE(h.t.seats[3].allIn);
    EXPECT_EQ(h.t.seats[3].setsum, 6);
    EXPECT_EQ(h.t.poteinsatz, 10);
    EXPECT_EQ(h.chips.stack[3], 0);
    // Every seat out: the walk stops after one round and keeps the seat on turn.
    for (int s = 1; s <= 3; ++s)
        h.t.seats[s].state = ssOut;
    const int faults = PokerFaultCount();
    EXPECT_EQ(PokerNextSeat(h.t, 1, true, true), h.t.seatOnTurn);
    EXPECT_EQ(PokerPrevSeat(h.t, 2, false, true), h.t.seatOnTurn);
    EXPECT_EQ(PokerFaultCount(), faults + 2);
}

TEST(PokerBetting, TheRaiseControlsKeepTheRaiseBetweenTheMinimumAndWhatTheStackAndLimitAllow) {
    // Seat 3 opens the pre-flop round against blinds of 5 and 10: 10 to call, raises from 10. The
    // small controls (1 up, 2 down) move by half the minimum, the large ones (3 plus, 4 minus) by twice it.
    struct Row {
        const char* what;
        int variant;
        int32_t stack;
        std::vector<int> presses;
        int32_t expected;
        bool offered;
    } rows[] = {
        {"deep stack", 0, 200, {3, 3, 1}, 55, true},
        {"up to the stack less the call", 0, 200, std::vector<int>(20, 3), 190, true},
        {"down to the minimum", 0, 200, {3, 2, 4, 4, 2}, 10, true},
        {"short stack: capped by it", 0, 25, {3, 1}, 15, true},
        {"short stack below the minimum raise: all-in only", 0, 15, {3, 1}, 10, false},
        {"stack below the call: never negative", 0, 8, {3, 4}, 10, false},
        {"pot limit caps at the pot", 1, 1000, {3, 3, 3}, 15, true},
        {"split limit: the limit bet is the only raise", 2, 1000, {3, 1, 2}, 10, true},
    };
    for (const Row& row : rows) {
        Hand h(3, 1000, 10, row.variant);
        h.chips.stack[3] = row.stack;
        SeatComesOnTurn(h.t, h.chips);
        ASSERT_EQ(h.t.seatOnTurn, 3) << row.what;
        EXPECT_EQ(RaiseOffered(h.t, h.chips), row.offered) << row.what;
        for (int control : row.presses) {
            h.t.chosenRaise = StepChosenRaise(h.t, h.chips, control);
            EXPECT_GE(h.t.chosenRaise, h.t.rminimum) << row.what;
        }
        EXPECT_EQ(h.t.chosenRaise, row.expected) << row.what;
        if (row.offered) {
            // The raise chosen is applied as it stands.
            const int32_t call = h.t.poteinsatz - h.t.seats[3].setsum;
            ASSERT_EQ(ApplyMove(h.t, h.chips, mvRaise, h.t.chosenRaise, IdleCaseMemory()), MoveResult::applied);
            EXPECT_EQ(h.t.seats[3].setsum, call + row.expected) << row.what;
            EXPECT_EQ(h.t.seats[3].lastRaise, row.expected) << row.what;
            EXPECT_TRUE(PokerCheckBets(h.t)) << row.what;
        }
    }
    // Split Limit after the round's third raise before the flop: no raise is offered at all.
    Hand capped(2, 10000, 10, 2);
    for (int i = 0; i < 3; ++i) {
        SeatComesOnTurn(capped.t, capped.chips);
        ASSERT_EQ(ApplyMove(capped.t, capped.chips, mvRaise, 10, IdleCaseMemory()), MoveResult::applied);
    }
    SeatComesOnTurn(capped.t, capped.chips);
    EXPECT_FALSE(RaiseOffered(capped.t, capped.chips));
    EXPECT_EQ(StepChosenRaise(capped.t, capped.chips, 3), capped.t.rminimum);
}
