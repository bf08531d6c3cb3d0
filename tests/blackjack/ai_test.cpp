// Blackjack's computer players: count values, what the memory records, bet sizes per style with a
// fixed random source, doubling, the draw tables and the level-3 estimate, and the result moods.
#include <gtest/gtest.h>

#include <set>

#include "core/controller.h"
#include "framework/qlxrandom.h"
#include "games/casino/blackjackki.h"
#include "tests/support/globals.h"

namespace {

TKarte C(int rank, int suit = suClubs) {
    return makek(rank, suit);
}

class BlackjackAI : public ::testing::Test {
protected:
    BlackjackAI() {
        ResetGameAndTableState();
        BlackjackSt() = TBlackjackState();
        SeatCount = 6;
        RandSeed(20261215);
    }
    ~BlackjackAI() override { ResetGameAndTableState(); }
    static TBlackjackAIMemory& M() { return BlackjackSt().ai; }
    // A seat of the style with an allowance that does not run out in one bet.
    static void Seat(int seat, uint8_t style, int allowance = 3) {
        M().style[seat] = style;
        M().allowance[seat] = static_cast<uint8_t>(allowance);
    }
};

TEST_F(BlackjackAI, CountValuesOfBothVariants) {
    struct Row {
        int rank, blackjack, variant;
    };
    const Row rows[] = {{rkTwo, 1, 0},   {rkSix, 1, 0},    {rkSeven, 0, 0}, {rkNine, 0, 0}, {rkTen, -1, -1},
                        {rkJack, -1, 1}, {rkQueen, -1, 1}, {rkKing, -1, 1}, {rkAce, -1, -1}};
    for (const Row& r : rows) {
        EXPECT_EQ(BlackjackCountValue(C(r.rank), false), r.blackjack) << r.rank;
        if (r.rank <= rkAce) {
            EXPECT_EQ(BlackjackCountValue(C(r.rank), true), r.variant) << r.rank;
        }
    }
}

TEST_F(BlackjackAI, ResetClearsTheMemoryAndDrawsStyles) {
    M().runningCount = 5;
    M().seenCount = 3;
    M().seen = {C(rkTwo), C(rkThree), C(rkFour)};
    std::set<int> styles;
    for (int round = 0; round < 20; ++round) {
        BlackjackAIReset(104);
        EXPECT_EQ(M().runningCount, 0);
        EXPECT_EQ(M().seenCount, 0);
        EXPECT_TRUE(M().seen.empty());
        EXPECT_EQ(M().shoeSize, 104);
        for (int s = 1; s <= 6; ++s) {
            EXPECT_LE(M().allowance[s], 3);
            styles.insert(M().style[s]);
        }
    }
    EXPECT_EQ(styles, (std::set<int>{bjStrictly, bjRandomly, bjIncreasingly}));
}

TEST_F(BlackjackAI, SeesWhatIsDealtOrTurnedUpNotWhatIsCollectedOrFaceDown) {
    BlackjackAIReset(52);
    BlackjackAICardSeen(bjSeenDealt, true, C(rkTwo), 1);
    BlackjackAICardSeen(bjSeenDealt, false, C(rkKing), 2);     // face down
    BlackjackAICardSeen(bjSeenCollected, true, C(rkFive), 1);  // collected into the shoe
    BlackjackAICardSeen(bjSeenOther, true, C(rkFive), 1);
    BlackjackAICardSeen(bjSeenTurned, true, C(rkKing), 2);  // the hidden card turned up
    BlackjackAICardSeen(bjSeenInPlace, true, C(rkTwo), 1);  // a face-up card moved in place
    BlackjackAICardSeen(bjSeenOnShoe, true, C(rkThree), 1);
    EXPECT_EQ(M().seen, (std::vector<TKarte>{C(rkTwo), C(rkKing), C(rkTwo), C(rkThree)}));
    EXPECT_EQ(M().seenCount, 4);
    EXPECT_EQ(M().runningCount, 1 - 1 + 1 + 1);
}

TEST_F(BlackjackAI, StrictBetsFollowTheCount) {
    Seat(2, bjStrictly);
    M().runningCount = 3;
    EXPECT_EQ(BlackjackAIBetSize(2, 2, 80, 500, 0), 6);
    M().runningCount = 3;
    EXPECT_EQ(BlackjackAIBetSize(2, 4, 80, 500, 0), 12);
    EXPECT_EQ(BlackjackAIBetSize(2, 4, 10, 500, 0), 10);  // the maximum
    EXPECT_EQ(BlackjackAIBetSize(2, 4, 80, 7, 0), 7);     // the stack
    M().runningCount = -2;
    EXPECT_EQ(BlackjackAIBetSize(2, 4, 80, 500, 0), 4);
}

TEST_F(BlackjackAI, ZeroBetsLastWhileTheAllowanceLastsThenTwo) {
    Seat(3, bjStrictly, 3);
    M().runningCount = 0;
    EXPECT_EQ(BlackjackAIBetSize(3, 0, 10, 100, 0), 0);
    EXPECT_EQ(BlackjackAIBetSize(3, 0, 10, 100, 0), 0);
    EXPECT_EQ(BlackjackAIBetSize(3, 0, 10, 100, 0), 2);  // the allowance ran out
    EXPECT_LE(M().allowance[3], 3);                      // and was drawn again
}

TEST_F(BlackjackAI, TheForcedBetKeepsToTheLimits) {
    struct Row {
        int minBet, maxBet, stack, bet;
    };
    // An allowance of 0: the forced bet applies at once.
    const Row rows[] = {{2, 80, 100, 2}, {10, 80, 100, 10}, {0, 10, 1, 1}, {10, 80, 5, 0}, {0, 10, 0, 0}};
    for (const Row& r : rows) {
        Seat(4, bjStrictly, 0);
        M().runningCount = 0;
        EXPECT_EQ(BlackjackAIBetSize(4, r.minBet, r.maxBet, r.stack, 0), r.bet) << "row " << (&r - rows);
    }
}

TEST_F(BlackjackAI, RandomBetsWithAnEmptyRangeAndWithin) {
    for (int i = 0; i < 50; ++i) {
        Seat(5, bjRandomly);
        EXPECT_EQ(BlackjackAIBetSize(5, 10, 10, 100, 0), 10);  // maximum equal to the minimum
        Seat(5, bjRandomly);
        const int bet = BlackjackAIBetSize(5, 2, 80, 100, 0);
        EXPECT_TRUE(bet >= 2 && bet <= 10 && bet % 2 == 0) << bet;
        Seat(5, bjRandomly);
        EXPECT_EQ(BlackjackAIBetSize(5, 0, kBlackjackNoLimit, 1, 0), 1) << "the stack";
        Seat(5, bjRandomly);
        EXPECT_EQ(BlackjackAIBetSize(5, 2, kBlackjackNoLimit, 1, 0), 0) << "below the minimum: nothing";
    }
}

TEST_F(BlackjackAI, IncreasingBetsAddTheGamesPlayed) {
    std::set<int> bets;
    for (int i = 0; i < 40; ++i) {
        Seat(6, bjIncreasingly);
        M().runningCount = 2;
        bets.insert(BlackjackAIBetSize(6, 4, 80, 500, 3));  // 8, plus 6 half the time
        Seat(6, bjIncreasingly);
        M().runningCount = 0;
        bets.insert(BlackjackAIBetSize(6, 4, 80, 500, 10));  // 4, plus 12 (the cap) half the time
    }
    EXPECT_EQ(bets, (std::set<int>{4, 8, 14, 16}));
}

TEST_F(BlackjackAI, DoublingAndDrawTables) {
    struct Row {
        int t, u;
        bool doubles;
    };
    const Row rows[] = {{9, 6, true},   {9, 7, false},  {10, 9, true}, {10, 10, false},
                        {11, 11, true}, {12, 2, false}, {8, 5, false}};
    for (const Row& r : rows)
        for (int level : {2, 3})
            EXPECT_EQ(BlackjackAIDoubleDecision(level, r.t, r.u), r.doubles) << r.t << "/" << r.u;
    const int limits[] = {13, 13, 12, 12, 12, 17, 17, 17, 17, 17};
    for (int u = 2; u <= 11; ++u) {
        EXPECT_EQ(BlackjackAIDrawLimit(u), limits[u - 2]);
        EXPECT_TRUE(BlackjackAIDrawDecision(2, 2, limits[u - 2] - 1, u, {}));
        EXPECT_FALSE(BlackjackAIDrawDecision(2, 2, limits[u - 2], u, {}));
    }
    // Level 1 stands from 16 on and on 21 whatever the draw.
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(BlackjackAIDrawDecision(2, 1, 16, 10, {}));
        EXPECT_FALSE(BlackjackAIDrawDecision(2, 1, 21, 10, {}));
    }
}

TEST_F(BlackjackAI, LevelThreeEstimate) {
    BlackjackSt().opt.decks = 1;
    BlackjackAIReset(52);
    double share = 0;
    // 11 or below: no card busts.
    EXPECT_TRUE(BlackjackAIDrawByCount(2, 11, {}, 1, false, &share));
    EXPECT_EQ(share, 0);
    EXPECT_FALSE(BlackjackAIDrawDecision(2, 3, 21, 10, {}));
    // 16: six up to king bust, 32 of 52.
    EXPECT_FALSE(BlackjackAIDrawByCount(2, 16, {}, 1, false, &share));
    EXPECT_DOUBLE_EQ(share, 32.0 / 52);
    // Seen tens make the hand safer.
    for (int suit = 1; suit <= 4; ++suit)
        BlackjackAICardSeen(bjSeenDealt, true, C(rkTen, suit), 1);
    BlackjackAICardSeen(bjSeenDealt, true, C(rkJack), 1);
    EXPECT_TRUE(BlackjackAIDrawByCount(2, 16, {}, 1, false, &share));
    EXPECT_DOUBLE_EQ(share, 27.0 / 47);
    // The seat's own cards count as seen; with two decks a seen card counts in both.
    BlackjackAIReset(104);
    EXPECT_FALSE(BlackjackAIDrawByCount(2, 16, {C(rkQueen), C(rkSix)}, 2, false, &share));
    EXPECT_DOUBLE_EQ(share, 60.0 / 100);
    // In the variant an ace onto 11 or more always busts.
    BlackjackAIReset(32);
    EXPECT_TRUE(BlackjackAIDrawByCount(2, 11, {}, 1, true, &share));
    EXPECT_DOUBLE_EQ(share, 4.0 / 32);
}

TEST_F(BlackjackAI, ResultMoods) {
    struct Row {
        int result, t, h, n, mood, code;
    };
    const Row rows[] = {{1, 21, 20, 4, 84, 3},   {1, 20, 17, 4, 80, 1},   {1, 19, 17, 4, 82, 2},
                        {-1, 21, 21, 4, 78, -3}, {-1, 17, 19, 6, 70, -1}, {-1, 18, 19, 3, 78, -2},
                        {0, 18, 18, 5, 84, -2}};
    for (const Row& r : rows) {
        const TBlackjackComment c = BlackjackAIResultMood(r.result, r.t, r.h, r.n);
        EXPECT_EQ(c.mood, r.mood) << "row " << (&r - rows);
        EXPECT_EQ(c.code, r.code) << "row " << (&r - rows);
    }
}

}  // namespace
