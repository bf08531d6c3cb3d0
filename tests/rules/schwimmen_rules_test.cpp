// Schwimmen's rule book, headless.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "games/family/schwimmen_rulebook.h"
#include "tests/rules/headless.h"

using SchwimmenRules = THeadlessRules;

// Hand values are in tenths of a point, so the half point of a Pasch stays an integer: 305 stands
// for 30.5. Without a Pasch only one suit counts: the ace of spades makes 11, the seven and nine
// of hearts make 16, so that hand is worth 160.
TEST_F(SchwimmenRules, AHandIsWorthItsBestSuit) {
    const struct {
        const char* name;
        TSwimHand hand;
        bool pasch;
        int value;
    } cases[] = {
        {"31: ace, ten and king of one suit",
         {K(rkAce, suHearts), K(rkTen, suHearts), K(rkKing, suHearts)},
         false,
         310},
        {"three picture cards of a suit", {K(rkJack, suClubs), K(rkQueen, suClubs), K(rkKing, suClubs)}, false, 300},
        {"the best of two suits", {K(rkAce, suSpades), K(rkSeven, suHearts), K(rkNine, suHearts)}, false, 160},
        {"three suits: the highest card", {K(rkAce, suSpades), K(rkTen, suHearts), K(rkNine, suClubs)}, false, 110},
        {"three sevens without the Pasch",
         {K(rkSeven, suSpades), K(rkSeven, suHearts), K(rkSeven, suClubs)},
         false,
         70},
        {"three sevens with it: 30.5", {K(rkSeven, suSpades), K(rkSeven, suHearts), K(rkSeven, suClubs)}, true, 305},
        {"three aces with it: 31", {K(rkAce, suSpades), K(rkAce, suHearts), K(rkAce, suClubs)}, true, 310},
        {"three aces without it", {K(rkAce, suSpades), K(rkAce, suHearts), K(rkAce, suClubs)}, false, 110},
        {"two of a rank are no Pasch", {K(rkKing, suSpades), K(rkKing, suHearts), K(rkNine, suSpades)}, true, 190},
    };
    for (const auto& c : cases)
        EXPECT_EQ(schwimmen::HandValue(c.hand, c.pasch), c.value) << c.name;
    // The slots of an empty hand agree in rank too, so a Pasch check that only compared ranks
    // would wrongly give this hand 305.
    EXPECT_EQ(schwimmen::HandValue(TSwimHand{}, true), 0) << "no cards are no Pasch";
}

TEST_F(SchwimmenRules, AValueIsShownInWholeAndHalfPoints) {
    EXPECT_EQ(schwimmen::ValueText(305), "30,5");
    EXPECT_EQ(schwimmen::ValueText(310), "31");
    EXPECT_EQ(schwimmen::ValueText(70), "7");
}

TEST_F(SchwimmenRules, ThirtyOneEndsTheRoundBeforeAnythingElse) {
    // Seats count from 1, so index 0 is a filler. Seats 2 and 3 both hold 310.
    const int values[7] = {0, 200, 310, 310};
    int knack = -1;
    // With a knock and a count of 5 among three seats the showdown would be due, so this result
    // shows that 31 is looked for first.
    EXPECT_EQ(schwimmen::NextStep(values, 3, true, 5, 9, knack), schwimmen::snKnack);
    EXPECT_EQ(knack, 2) << "the first seat holding 31";
}

TEST_F(SchwimmenRules, AfterAKnockEveryOtherSeatHasOneMoreTurn) {
    const int values[7] = {0, 200, 210, 220, 230};
    // Starting at -1 shows that the call writes the seat even when nobody holds 31: it must come
    // back as 0.
    int knack = -1;
    // Four seats leave three others after the knock. A count of 2 still owes one turn, a count of
    // 3 ends the round.
    EXPECT_EQ(schwimmen::NextStep(values, 4, true, 2, 0, knack), schwimmen::snTurn);
    EXPECT_EQ(knack, 0);
    EXPECT_EQ(schwimmen::NextStep(values, 4, true, 3, 0, knack), schwimmen::snShowdown);
    EXPECT_EQ(schwimmen::NextStep(values, 4, false, 3, 0, knack), schwimmen::snTurn) << "nobody knocked";
    EXPECT_TRUE(schwimmen::MayKnock(false));
    EXPECT_FALSE(schwimmen::MayKnock(true)) << "one knock a round";
}

TEST_F(SchwimmenRules, WhenEverySeatPassedTheMiddleIsRenewed) {
    const int values[7] = {0, 200, 210, 220};
    int knack = -1;
    // Two passes among three seats leave one seat to ask; the third pass brings the new middle.
    EXPECT_EQ(schwimmen::NextStep(values, 3, false, 0, 2, knack), schwimmen::snTurn);
    EXPECT_EQ(schwimmen::NextStep(values, 3, false, 0, 3, knack), schwimmen::snRenewMiddle);
}

TEST_F(SchwimmenRules, TheBestHandsWinOrTheWorstLose) {
    const int values[7] = {0, 250, 300, 180, 300};
    int points[7] = {};
    // The return value is the hand value that decided the round, while the seats' points go into
    // the array, with index 0 unused.
    EXPECT_EQ(schwimmen::RoundPoints(values, 4, true, points), 300);
    EXPECT_EQ(std::vector<int>(points + 1, points + 5), std::vector<int>({0, 1, 0, 1})) << "a tie wins twice";
    // The array still holds the winners' points from the call before. Seats 2 and 4 must drop from
    // 1 to 0, so each call has to write every playing seat and not just the loser.
    EXPECT_EQ(schwimmen::RoundPoints(values, 4, false, points), 180);
    EXPECT_EQ(std::vector<int>(points + 1, points + 5), std::vector<int>({0, 0, -1, 0}));
}

TEST_F(SchwimmenRules, TheDeckHoldsSevenToAceOfEverySuit) {
    const THand deck = schwimmen::Deck();
    ASSERT_EQ(deck.anz, 32);
    std::set<std::pair<int, int>> distinct;
    for (int i = 1; i <= deck.anz; ++i) {
        // The set drops duplicates, so 32 entries from 32 cards prove that no card occurs twice.
        distinct.insert({deck.k(i).rank, deck.k(i).suit});
        EXPECT_GE(schwimmen::CardValue(deck.k(i)), 7);
    }
    EXPECT_EQ(distinct.size(), 32u);
}

TEST_F(SchwimmenRules, TheDealerEntryNamesAPlayingSeat) {
    // Entry 1 means random and entry n + 1 means seat n, so entry 2 is seat 1 and, with three
    // seats, 4 is the last fixed entry.
    EXPECT_EQ(schwimmen::DealerSeat(2, 3), 1);
    EXPECT_EQ(schwimmen::DealerSeat(4, 3), 3);
    for (int i = 0; i < 50; ++i) {
        // Even rounds pass 1, odd rounds pass 7. The draw covers seats 2 to 3 and leaves out seat
        // 1, and it is repeated because a single draw could hit the range by luck.
        const int random = schwimmen::DealerSeat(i % 2 == 0 ? 1 : 7, 3);  // random, or beyond the seats
        EXPECT_TRUE(random >= 2 && random <= 3) << random;
    }
    // With one seat the range from 2 up is empty, so seat 1 has to come back.
    EXPECT_EQ(schwimmen::DealerSeat(1, 1), 1);
    // Three seats allow the entries 1 to 4. An entry of 6, left over from a larger table, falls to
    // 4 when stepping down.
    EXPECT_EQ(schwimmen::DealerEntry(6, 3, true), 4);
    EXPECT_EQ(schwimmen::DealerEntry(6, 3, false), 1) << "stepping up wraps round to random";
    EXPECT_EQ(schwimmen::DealerEntry(3, 3, false), 3);
}
