// The pot division: main pot and side pots, ties and odd units, folded stakes, the fallback.
#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

#include "games/casino/poker_rules.h"
#include "tests/poker/potseats.h"

using namespace poker;

namespace {

// A hand of the given strength (higher is better; equal strengths tie).
TPokerHandResult Strength(int s) {
    TPokerHandResult r;
    r.category = s;
    return r;
}

using S = PotSeatRow;

// The reference: the stakes taken one unit level at a time, each level to the best hands among
// the seats in the hand that reached it (else back to its owners); a run of levels with the same
// winners is one pot, shared exactly over 2520, each share rounded down and the pot's units left
// over to the highest seat sharing it.
std::vector<int32_t> Reference(const std::vector<S>& list) {
    const int64_t den = 2520;  // divisible by every winner count up to ten
    std::vector<int32_t> out(list.size(), 0);
    std::vector<size_t> potWinners;
    int64_t share = 0;  // each winner's part of the pot being formed, over den
    const auto pay = [&] {
        if (potWinners.empty())
            return;
        const int64_t each = share / den;
        for (size_t w : potWinners)
            out[w] += static_cast<int32_t>(each);
        out[potWinners.back()] +=
            static_cast<int32_t>(share * static_cast<int64_t>(potWinners.size()) / den -
                                 each * static_cast<int64_t>(potWinners.size()));
    };
    int32_t top = 0;
    for (const S& s : list)
        top = std::max(top, s.stake);
    for (int32_t v = 1; v <= top; ++v) {
        int best = -1;
        std::vector<size_t> contributors, winners;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].state == ssOut || list[i].stake < v)
                continue;
            contributors.push_back(i);
            if (list[i].state == ssInHand)
                best = std::max(best, list[i].strength);
        }
        for (size_t i : contributors)
            if (list[i].state == ssInHand && list[i].strength == best)
                winners.push_back(i);
        if (winners.empty()) {
            for (size_t i : contributors)
                ++out[i];
            continue;
        }
        if (winners != potWinners) {
            pay();
            potWinners = winners;
            share = 0;
        }
        share += static_cast<int64_t>(contributors.size()) * den / static_cast<int64_t>(winners.size());
    }
    pay();
    return out;
}

std::vector<int32_t> Paid(const TPotDivision& d) {
    std::vector<int32_t> out;
    for (const TPotShare& s : d.shares)
        out.push_back(s.winnings + s.refund);
    return out;
}

int32_t Sum(const std::vector<int32_t>& v) {
    return std::accumulate(v.begin(), v.end(), 0);
}

}  // namespace

struct PotCase {
    const char* name;
    std::vector<S> seats;
    std::vector<int32_t> expected;
    std::vector<int32_t> firstPot;  // empty: not checked
};

TEST(PokerPots, DividesEachPotToItsWinners) {
    const std::vector<PotCase> cases = {
        {"short all-in holds the best hand",
         {{30, 1, 9}, {100, 1, 5}, {100, 1, 3}}, {90, 140, 0}, {1, 2, 0}},
        {"a big stack holds the best hand", {{30, 1, 3}, {100, 1, 5}, {100, 1, 9}}, {0, 0, 230}, {0, 0, 1}},
        {"tie on 101: the odd unit to the higher seat", {{50, 1, 7}, {50, 1, 7}, {1, 2, 9}}, {50, 51, 0}, {1, 1, 0}},
        {"folded stake is won by the pots it reached",
         {{30, 1, 9}, {100, 1, 2}, {80, 2, 9}}, {90, 120, 0}, {1, 2, 0}},
        {"ties at two levels and a lone top stake",
         {{20, 1, 5}, {20, 1, 5}, {50, 1, 3}, {50, 1, 3}, {80, 1, 1}}, {50, 50, 45, 45, 30}, {1, 1, 2, 2, 3}},
        {"three-way tie on 100", {{33, 1, 4}, {33, 1, 4}, {33, 1, 4}, {1, 2, 9}}, {33, 33, 34, 0}, {}},
        {"the main pot's odd unit stays with the seats sharing it",
         {{11, 1, 8}, {11, 1, 8}, {11, 1, 1}, {40, 1, 5}, {40, 1, 2}}, {27, 28, 0, 58, 0}, {1, 1, 0, 2, 0}},
        {"two seats heads-up", {{200, 1, 1}, {200, 1, 2}}, {0, 400}, {}},
        {"ten all-ins of ten sizes, the smallest best",
         {{10, 1, 10}, {20, 1, 9}, {30, 1, 8}, {40, 1, 7}, {50, 1, 6}, {60, 1, 5}, {70, 1, 4}, {80, 1, 3},
          {90, 1, 2}, {100, 1, 1}},
         {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"ten all-ins of ten sizes, all tied: each layer shared by those who reached it",
         {{10, 1, 1}, {20, 1, 1}, {30, 1, 1}, {40, 1, 1}, {50, 1, 1}, {60, 1, 1}, {70, 1, 1}, {80, 1, 1},
          {90, 1, 1}, {100, 1, 1}},
         {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, {}},
    };
    for (const PotCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TPotDivision d = DividePot(Seats(c.seats));
        ASSERT_TRUE(d.ok);
        EXPECT_FALSE(d.fallback);
        EXPECT_EQ(Paid(d), c.expected);
        int32_t in = 0;
        for (const S& s : c.seats)
            in += s.stake;
        EXPECT_EQ(Sum(Paid(d)), in);
        for (size_t i = 0; i < c.firstPot.size(); ++i)
            EXPECT_EQ(d.shares[i].firstPot, c.firstPot[i]) << "seat " << i + 1;
    }
}

TEST(PokerPots, RandomStakesMatchTheLayerReference) {
    std::mt19937 rng(69);
    for (int round = 0; round < 3000; ++round) {
        const int n = 2 + static_cast<int>(rng() % 9);
        std::vector<S> seats;
        for (int i = 0; i < n; ++i) {
            const int32_t stake = static_cast<int32_t>(rng() % 120);
            const uint8_t state = rng() % 4 == 0 ? ssFolded : ssInHand;
            seats.push_back({stake, state, 1 + static_cast<int>(rng() % 4)});
        }
        const TPotDivision d = DividePot(Seats(seats));
        ASSERT_TRUE(d.ok);
        const std::vector<int32_t> paid = Paid(d), want = Reference(seats);
        ASSERT_EQ(paid, want) << "round " << round;
        int32_t in = 0;
        for (const S& s : seats)
            in += s.stake;
        ASSERT_EQ(Sum(paid), in) << "round " << round;
        for (const TPotShare& s : d.shares)
            ASSERT_GE(s.winnings, 0);
    }
}

TEST(PokerPots, StakeNobodyInTheHandReachedGoesBackByTheFallback) {
    // Seat 1 folded holding the highest stake: no seat in the hand can win its top 60.
    const TPotDivision d = DividePot(Seats({{100, ssFolded, 9}, {40, ssInHand, 1}, {25, ssInHand, 2}}));
    ASSERT_TRUE(d.ok);
    EXPECT_TRUE(d.fallback);
    EXPECT_EQ(d.shares[0].refund, 60);
    EXPECT_FALSE(d.shares[0].won);
    EXPECT_EQ(d.shares[2].winnings, 75);  // 25 from each of the three
    EXPECT_EQ(d.shares[1].winnings, 30);  // the rest of seat 2's and seat 1's 40
    EXPECT_EQ(Paid(d), (std::vector<int32_t>{60, 30, 75}));
}

TEST(PokerPots, SplitPotWritesTheSeats) {
    TPokerTable t;
    t.n = 3;
    TPokerHandResult hands[kMaxSeats + 1];
    const int32_t stakes[] = {0, 30, 100, 100};
    const int strength[] = {0, 9, 5, 3};
    for (int s = 1; s <= 3; ++s) {
        t.seats[s].state = ssInHand;
        t.seats[s].setsum = stakes[s];
        hands[s] = Strength(strength[s]);
    }
    ASSERT_TRUE(PokerSplitPot(t, hands));
    EXPECT_EQ(t.seats[1].winnings, 90);
    EXPECT_EQ(t.seats[1].firstPotWon, 1);
    EXPECT_EQ(t.seats[2].winnings, 140);
    EXPECT_EQ(t.seats[2].firstPotWon, 2);
    EXPECT_EQ(t.seats[3].winnings, 0);
    EXPECT_FALSE(t.seats[3].potWon);
}
