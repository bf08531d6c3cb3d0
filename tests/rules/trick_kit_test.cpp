// The trick-game kit's headless part: seats round the table, dealing by packets, the match end.
#include "games/trick/trick_kit.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "framework/qlxerrors.h"
#include "tests/rules/headless.h"

namespace {

using TrickKit = THeadlessRules;

// Seats count from 1, and the remainder of a negative number is negative in C++, so going back
// needs care. From seat 4, nine places back at four seats: 3 - 9 = -6, which wraps to 2, and that
// is seat 3.
TEST_F(TrickKit, SeatsCountOnRoundTheTableBothWays) {
    // seat, places on, seats at the table, the seat reached
    const std::vector<std::tuple<int, int, int, int>> cases = {
        {3, 1, 3, 1},  {1, -1, 3, 3}, {2, 7, 4, 1},  {1, -5, 4, 4},
        {2, 0, 2, 2},  {1, 1, 2, 2},  {4, -9, 4, 3}, {0, 1, 4, 1},  // a seat off the table is taken round
        {6, -1, 4, 1},
    };
    for (const auto& [seat, n, seats, want] : cases)
        EXPECT_EQ(trick::SeatOn(seat, n, seats), want) << seat << " " << n << " " << seats;
}

TEST_F(TrickKit, OnlyTheTablesSeatsAreValidAndCountedOnStrictly) {
    EXPECT_TRUE(trick::ValidSeat(1, 3));
    EXPECT_TRUE(trick::ValidSeat(3, 3));
    EXPECT_FALSE(trick::ValidSeat(4, 3));
    EXPECT_FALSE(trick::ValidSeat(0, 4));
    EXPECT_EQ(trick::TableSeatOn(4, 1, 4), 1);
    // SeatOn would take seat 0 round to seat 1. The strict version throws instead, also for a seat
    // valid only at a larger table.
    EXPECT_THROW(trick::TableSeatOn(0, 1, 4), ERangeError);
    EXPECT_THROW(trick::TableSeatOn(4, 1, 3), ERangeError);
}

struct TDealt {
    int seat, cards, below;
    float delay;
    // The delays are compared exactly, without tolerance, so the expected values must be formed
    // the way the dealing forms them.
    bool operator==(const TDealt&) const = default;
};

TEST_F(TrickKit, ADealAtOnceGivesEachSeatItsHandAboveTheOnesBefore) {
    std::vector<TDealt> dealt;
    // The first function maps the turn to a seat, here 3, 2, 1. Each turn finds 10 more cards
    // below its hand and starts 0.3 later.
    trick::DealAtOnce(
        3, 10, 0.3f, [](int i) { return 4 - i; },
        [&](int seat, int cards, int below, float delay) {
            dealt.push_back({seat, cards, below, delay});
        });
    const std::vector<TDealt> want = {{3, 10, 0, 0.0f}, {2, 10, 10, 0.3f}, {1, 10, 20, 0.3f * 2.0f}};
    EXPECT_EQ(dealt, want);
}

TEST_F(TrickKit, APacketGoesToTheNextSeatWhileTheStockLasts) {
    std::vector<TDealt> dealt;
    auto deal = [&](int seat, int cards, int below, float delay) { dealt.push_back({seat, cards, below, delay}); };
    auto back = [](int seat) { return trick::SeatOn(seat, -1, 4); };
    // DealPacket changes both variables, so they carry the state from one packet to the next.
    int seat = 1, step = 5;
    // The seat moves before the packet is dealt: from 1 one place back is 4, and 4 gets the cards.
    // A stock of exactly 3 is still enough.
    trick::DealPacket(seat, step, 3, 3, back, deal);
    EXPECT_EQ(seat, 4);
    EXPECT_EQ(step, 6);
    trick::DealPacket(seat, step, 3, 2, back, deal);  // the stock is short: the turn and step move on
    EXPECT_EQ(seat, 3);
    EXPECT_EQ(step, 7);
    // One entry only: the short packet called nothing, although turn and step went on.
    const std::vector<TDealt> want = {{4, 3, 0, 0.0f}};
    EXPECT_EQ(dealt, want);
}

TEST_F(TrickKit, TheMatchEndsAtTheRoundLimitOrWhenASeatReachesThePoints) {
    // The highest total is 61, so a limit of 61 is reached and 62 is not. A limit of -1 must be
    // switched off explicitly, as every total here exceeds it.
    const std::vector<int> totals = {12, 61, 40};
    // rounds played, round limit, points limit, over
    const std::vector<std::tuple<int, int, int, bool>> cases = {
        {4, 4, 0, true}, {3, 4, 0, false}, {3, 4, 61, true}, {3, 4, 62, false}, {3, 4, -1, false},
    };
    for (const auto& [rounds, roundLimit, pointLimit, over] : cases)
        EXPECT_EQ(trick::MatchOver(rounds, roundLimit, pointLimit, totals), over)
            << rounds << " " << roundLimit << " " << pointLimit;
    EXPECT_EQ(trick::HighestTotal(totals), 61);
    // The search starts at 0, so totals that are all negative give 0.
    EXPECT_EQ(trick::HighestTotal(std::vector<int>{-5, -2}), 0);
}

TEST_F(TrickKit, TheStatusLineShowsLimitsOrUnlimited) {
    // 999 is the mark for no limit, in rounds and points alike, and is never shown as a number.
    EXPECT_EQ(trick::RoundsAndPointsText(3, 20, 999, 41, 0),
              "3 von 20 Runden gespielt, 41 von unbegrenzt max. Punkten erreicht");
    EXPECT_EQ(trick::RoundsAndPointsText(0, 999, 999, 0, 500),
              "0 von unbegrenzt Runden gespielt, 0 von 500 max. Punkten erreicht");
    EXPECT_EQ(trick::HighscorePlaceText(2), "Sie haben den 2. Platz in der Bestenliste erreicht.");
    // Place 0 means no entry in the list and gives an empty text.
    EXPECT_EQ(trick::HighscorePlaceText(0), "");
}

}  // namespace
