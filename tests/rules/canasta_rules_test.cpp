// Zurizud's rule book, headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/canasta/canasta_rulebook.h"
#include "tests/rules/headless.h"

using ZurizudRules = THeadlessRules;

namespace {

// The suit matters here only for the threes: hearts and diamonds make a red three, spades and
// clubs a black one.
const TKarte kKing = K(rkKing, suClubs);
const TKarte kQueen = K(rkQueen, suClubs);
const TKarte kAce = K(rkAce, suHearts);
const TKarte kFive = K(rkFive, suDiamonds);
const TKarte kTwo = K(rkTwo, suHearts);
const TKarte kJoker = K(rkJoker, suClubs);
const TKarte kRedThree = K(rkThree, suHearts);
const TKarte kBlackThree = K(rkThree, suSpades);

// Builds a group of n identical cards, suit included; an n of zero gives an empty hand.
THand Repeat(TKarte card, int n) {
    THand h;
    for (int i = 0; i < n; ++i)
        handaddk(h, card);
    return h;
}

// Starts from the default rules and switches one option, so a result that differs from the default
// rules can only come from that option.
zurizud::TRules WildCanastas() {
    zurizud::TRules r;
    r.wildCanastas = true;
    return r;
}

}  // namespace

TEST_F(ZurizudRules, CardsAreWorthTheirRankAndTheJokerItsOption) {
    struct Case {
        TKarte card;
        int points;
        bool wild, stop;
    };
    // The steps sit between seven and eight (5 to 10) and between king and ace (10 to 20). Being
    // wild and being a stop card are separate marks: a black three stops the pile without being
    // wild. The empty card, last in the table, must be worth nothing and carry neither mark.
    const Case cases[] = {
        {K(rkFour, suClubs), 5, false, false},
        {K(rkSeven, suClubs), 5, false, false},
        {K(rkEight, suClubs), 10, false, false},
        {kKing, 10, false, false},
        {kAce, 20, false, false},
        {kTwo, 20, true, true},
        {kJoker, 30, true, true},
        {kRedThree, 5, false, false},
        {kBlackThree, 5, false, true},
        {TKarte(), 0, false, false},
    };
    zurizud::TRules rules;
    // Set explicitly so that the expected 30 doesn't depend on the option's default.
    rules.jokerValue = 30;
    for (const Case& c : cases) {
        // All rows share the same expectation lines, so the trace is what tells which card failed.
        SCOPED_TRACE(std::to_string(c.card.rank) + "/" + std::to_string(c.card.suit));
        EXPECT_EQ(zurizud::CardValue(c.card, rules), c.points);
        EXPECT_EQ(zurizud::IsWildCard(c.card), c.wild);
        EXPECT_EQ(zurizud::IsStopCard(c.card), c.stop);
    }
    EXPECT_TRUE(zurizud::IsRedThree(K(rkThree, suDiamonds)));
    EXPECT_FALSE(zurizud::IsRedThree(K(rkThree, suClubs)));
    EXPECT_TRUE(zurizud::IsBlackThree(K(rkThree, suClubs)));
    // 30 for the joker, 20 for the ace and 5 for the five. The joker's share again follows the
    // option set above.
    EXPECT_EQ(zurizud::CardPoints(HandOf({kJoker, kAce, kFive}), rules), 55);
    // The red-three group is worth its bonus, never card points.
    EXPECT_EQ(zurizud::CardPoints(HandOf({kRedThree, kAce}), rules), 0);
}

TEST_F(ZurizudRules, AMeldHoldsThreeCardsOfOneRankAndFewerWildCardsThanNaturals) {
    struct Case {
        const char* what;
        THand cards;
        // The same cards are judged twice, under the default rules and with wild canastas allowed,
        // because the option changes more than the all-wild groups.
        bool plain, withWildCanastas;
    };
    // With the default rules two jokers on two kings pass, so wild cards may equal the naturals;
    // with wild canastas they must be fewer, and the same four cards fail. Four wild cards on four
    // kings fail even by default, so equality alone is not enough. Threes follow rules of their
    // own: black ones need three and accept neither a wild card nor a red three, while one red
    // three is already a group.
    const Case cases[] = {
        {"three naturals", HandOf({kKing, kKing, kKing}), true, true},
        {"two naturals", HandOf({kKing, kKing}), false, false},
        {"two naturals and a two", HandOf({kTwo, kKing, kKing}), true, true},
        {"as many wild cards as naturals", HandOf({kJoker, kJoker, kKing, kKing}), true, false},
        {"one natural and two wild", HandOf({kTwo, kTwo, kKing}), false, false},
        {"four wild cards", HandOf({kJoker, kJoker, kTwo, kTwo, kKing, kKing, kKing, kKing}), false, false},
        {"three jokers alone", HandOf({kJoker, kJoker, kJoker}), false, true},
        {"mixed ranks", HandOf({kKing, kKing, kQueen}), false, false},
        {"three black threes", Repeat(kBlackThree, 3), true, true},
        {"two black threes", Repeat(kBlackThree, 2), false, false},
        {"a single red three", HandOf({kRedThree}), true, true},
        {"threes with a wild card", HandOf({kTwo, kBlackThree, kBlackThree}), false, false},
        {"a red three among black ones", HandOf({kBlackThree, kBlackThree, kRedThree}), false, false},
        {"no cards", THand(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(zurizud::IsMeld(c.cards, zurizud::TRules()), c.plain);
        // A group can lose as well as gain by the option, which is why neither column can be
        // derived from the other.
        EXPECT_EQ(zurizud::IsMeld(c.cards, WildCanastas()), c.withWildCanastas);
    }
}

TEST_F(ZurizudRules, SevenCardsMakeACanastaLaidUnderItsNaturalRank) {
    const zurizud::TRules rules;
    // The two lies first in the group, yet the king gives the rank: wild cards are passed over
    // wherever they stand.
    EXPECT_EQ(zurizud::MeldRank(HandOf({kTwo, kKing, kKing}), rules), rkKing);
    // Rank 0 means that the cards form no meld, so callers can test for it before using the result
    // as a rank.
    EXPECT_EQ(zurizud::MeldRank(HandOf({kKing, kQueen, kKing}), rules), 0);
    EXPECT_FALSE(zurizud::IsCanasta(Repeat(kKing, 6), rules));
    // One wild card among the seven still makes a canasta; the six kings before it are one card
    // short.
    EXPECT_TRUE(zurizud::IsCanasta(HandOf({kTwo, kKing, kKing, kKing, kKing, kKing, kKing}), rules));
    // Three jokers and four twos, seven cards with no natural rank among them.
    const THand wild = HandOf({kJoker, kJoker, kTwo, kTwo, kTwo, kTwo, kJoker});
    EXPECT_FALSE(zurizud::IsCanasta(wild, rules));
    EXPECT_TRUE(zurizud::IsCanasta(wild, WildCanastas()));
    // An all-wild group reports the joker's rank even though twos are in the majority here, so
    // both kinds of wild card share one group rank.
    EXPECT_EQ(zurizud::MeldRank(wild, WildCanastas()), rkJoker);
}

TEST_F(ZurizudRules, ANewGroupNeedsAMeldAFreeRankAndACanastaToGoOut) {
    const std::vector<THand> none;
    const std::vector<THand> canasta = {Repeat(kAce, 7)};
    // This side has laid two groups but no canasta, so it tests occupied ranks and not going out.
    const std::vector<THand> queens = {Repeat(kQueen, 3), HandOf({kRedThree})};
    struct Case {
        const char* what;
        THand cards;
        // Counts the hand before the group is laid, the group's own cards included.
        int handCount;
        // A reference, so the side lists must be declared before the table and outlive it.
        const std::vector<THand>& side;
        bool allowed;
    };
    // Three kings out of 8 leave five cards and need nothing more. Three out of 4 leave a single
    // card, which counts as going out and needs a canasta. Seven kings out of 8 also leave one,
    // but the new group is itself the canasta. Black threes work the other way round: with five
    // cards staying they are refused even though the side has a canasta. A rank already laid
    // blocks a second group, except for red threes.
    const Case cases[] = {
        {"a plain meld", Repeat(kKing, 3), 8, none, true},
        {"no meld", HandOf({kKing, kKing, kQueen}), 8, none, false},
        {"black threes while cards stay", Repeat(kBlackThree, 3), 8, canasta, false},
        {"black threes going out", Repeat(kBlackThree, 3), 4, canasta, true},
        {"going out without a canasta", Repeat(kKing, 3), 4, none, false},
        {"going out with the side's canasta", Repeat(kKing, 3), 4, canasta, true},
        {"going out with a canasta of its own", Repeat(kKing, 7), 8, none, true},
        {"a rank the side has laid", Repeat(kQueen, 3), 8, queens, false},
        {"red threes again", HandOf({kRedThree}), 8, queens, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(zurizud::NewMeldAllowed(c.cards, c.handCount, c.side, zurizud::TRules()), c.allowed);
    }
    // The result is a position counted from 1, which leaves 0 free to mean that the side has no
    // group of that rank.
    EXPECT_EQ(zurizud::SideRankGroup(queens, rkQueen, zurizud::TRules()), 1);
    EXPECT_EQ(zurizud::SideRankGroup(queens, rkKing, zurizud::TRules()), 0);
}

TEST_F(ZurizudRules, TheTopCardIsUsableWithAPairAWildCardOrOntoTheSidesGroup) {
    const std::vector<THand> none;
    const std::vector<THand> kings = {Repeat(kKing, 3)};
    const std::vector<THand> kingsAndCanasta = {Repeat(kKing, 3), Repeat(kAce, 7)};
    struct Case {
        const char* what;
        THand hand;
        // The number of cards beneath the top one; they come into the hand with it and so count
        // towards what is left.
        int under;
        const std::vector<THand>& side;
        bool usable;
    };
    // What remains must be at least two cards unless the side has a canasta. A pair from four
    // cards leaves two and passes; from three it leaves one and fails; with one card beneath, 1 +
    // 1 makes two again. Laid onto the side's own group, the top card costs nothing from the hand,
    // so two fives suffice and one five needs the canasta. A wild card can stand in for the second
    // king, but one king alone cannot form the meld.
    const Case cases[] = {
        {"a pair and cards to spare", HandOf({kKing, kKing, kFive, kFive}), 0, none, true},
        {"a pair and one card left", HandOf({kKing, kKing, kFive}), 0, none, false},
        {"a pair, one card left and one beneath", HandOf({kKing, kKing, kFive}), 1, none, true},
        {"one of the rank and a wild card", HandOf({kKing, kTwo, kFive, kFive}), 0, none, true},
        {"one of the rank alone", HandOf({kKing, kFive, kFive, kFive}), 0, none, false},
        {"onto the side's group", HandOf({kFive, kFive}), 0, kings, true},
        {"onto the group with the last card", HandOf({kFive}), 0, kings, false},
        {"onto the group with the last card and a canasta", HandOf({kFive}), 0, kingsAndCanasta, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(zurizud::CanUseTopCard(c.hand, kKing, c.under, c.side, zurizud::TRules()), c.usable);
    }
    // The hand would suit a king, but an empty card as the top means there is nothing to take.
    EXPECT_FALSE(zurizud::CanUseTopCard(HandOf({kKing, kKing, kFive, kFive}), TKarte(), 0, none, zurizud::TRules()));
}

TEST_F(ZurizudRules, TheDiscardPileIsTakenByItsModeAndNeverUnderAStopCard) {
    const std::vector<THand> none;
    // Two kings match the usual top card, and the two fives keep the take from being an attempt to
    // go out.
    const THand pair = HandOf({kKing, kKing, kFive, kFive});
    struct Case {
        const char* what;
        // The last card listed is the top of the pile.
        THand pile, hand;
        bool melded, alwaysFrozen;
        // The rows with an unfrozen pile pass -1 as frozenPoints; the frozen rows pass the points
        // offered for that way of taking. The planPoints value counts for a first meld on an
        // unfrozen pile.
        int frozenPoints, planPoints, minimum;
        bool frozen, allowed;
        int mode;
    };
    // A side without a meld must reach the minimum: 60 against 50 takes the pile, 45 does not, and
    // on a frozen pile 80 against 90 fails as well. Once melded, the minimum is 0. A two on top
    // freezes the pile and also blocks it, so even a matching pair and 50 points don't help,
    // whereas a joker lower down only freezes it. A black three blocks without freezing. A refused
    // take always reports tmNone.
    const Case cases[] = {
        {"normal", HandOf({kFive, kKing}), pair, true, false, -1, 0, 0, false, true, zurizud::tmNormal},
        {"unusable top card", HandOf({kFive, kKing}), HandOf({kKing, kFive, kFive, kFive}), true, false, -1, 0, 0,
         false, false, zurizud::tmNone},
        {"first meld reached", HandOf({kFive, kKing}), pair, false, false, -1, 60, 50, false, true,
         zurizud::tmFirstMeld},
        {"first meld short", HandOf({kFive, kKing}), pair, false, false, -1, 45, 50, false, false, zurizud::tmNone},
        {"frozen by a joker, points kept", HandOf({kJoker, kFive, kKing}), pair, true, false, 40, 0, 0, true, true,
         zurizud::tmFrozen},
        {"frozen, below the minimum", HandOf({kJoker, kFive, kKing}), pair, false, false, 80, 0, 90, true, false,
         zurizud::tmNone},
        {"frozen by the option", HandOf({kFive, kKing}), pair, true, true, 30, 0, 0, true, true, zurizud::tmFrozen},
        {"a two on top", HandOf({kTwo}), HandOf({kTwo, kTwo, kFive, kFive}), true, false, 50, 0, 0, true, false,
         zurizud::tmNone},
        {"a black three on top", HandOf({kFive, kBlackThree}), pair, true, false, -1, 0, 0, false, false,
         zurizud::tmNone},
        {"one card against the last card", HandOf({kKing}), HandOf({kKing}), true, false, -1, 0, 0, false, false,
         zurizud::tmNone},
        {"an empty pile", THand(), pair, true, false, -1, 0, 0, false, false, zurizud::tmNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zurizud::TRules rules;
        rules.pileAlwaysFrozen = c.alwaysFrozen;
        // The side's groups are empty in every row, so the top card has to be used from the hand
        // alone.
        const zurizud::TPileTake take =
            zurizud::TakePile(c.pile, c.hand, c.melded, c.frozenPoints, c.planPoints, c.minimum, none, rules);
        // Frozen and allowed are checked apart because they are independent: a frozen pile can be
        // taken, and an unfrozen one can be refused.
        EXPECT_EQ(take.frozen, c.frozen);
        EXPECT_EQ(take.allowed, c.allowed);
        EXPECT_EQ(take.mode, c.mode);
    }
}

TEST_F(ZurizudRules, TheFirstMeldsMinimumRisesWithTheRunningScore) {
    // Each threshold is tested on both sides: 1499 still needs 50 and 1500 needs 90, 2999 still
    // needs 90 and 3000 needs 120. Zero belongs to the 50 step; only a negative score drops to 15.
    const std::pair<int, int> cases[] = {{-1, 15}, {0, 50}, {1499, 50}, {1500, 90}, {2999, 90}, {3000, 120}};
    for (const auto& [score, minimum] : cases)
        EXPECT_EQ(zurizud::FirstMeldMinimum(score), minimum) << score;
}

TEST_F(ZurizudRules, TheDealFitsTheSeatsAndTheDeckGrowsToHoldIt) {
    // With a first argument of 0 the deal follows from the sets, the seats and the flag: four
    // seats get 13 cards from one set but 11 from two.
    EXPECT_EQ(zurizud::DealCount(0, 1, 4, false), 13);
    EXPECT_EQ(zurizud::DealCount(0, 2, 4, false), 11);
    EXPECT_EQ(zurizud::DealCount(0, 2, 3, false), 13);
    EXPECT_EQ(zurizud::DealCount(0, 2, 2, false), 15);
    EXPECT_EQ(zurizud::DealCount(0, 2, 2, true), 13);
    // A nonzero first argument is used as it stands; the same table would otherwise give 13.
    EXPECT_EQ(zurizud::DealCount(9, 2, 2, true), 9);
    // Two seats of 15 and their draws fit one set; four of 13 do not, of 11 in two sets they do.
    EXPECT_EQ(zurizud::CardSetsNeeded(1, 2, 0, false), 1);
    // The hand size depends on the number of sets, so moving from one set to two also shrinks the
    // four hands from 13 to 11, 52 cards dealt becoming 44.
    EXPECT_EQ(zurizud::CardSetsNeeded(1, 4, 0, false), 2);
    // The first argument is a lower bound: three sets stay three even though two seats would fit
    // into one.
    EXPECT_EQ(zurizud::CardSetsNeeded(3, 2, 0, false), 3);
    // Six hands of 30 are 180 cards before anyone draws, which raises the count from one set to
    // three.
    EXPECT_EQ(zurizud::CardSetsNeeded(1, 6, 30, false), 3);
}

TEST_F(ZurizudRules, AMeldIsWorthItsCardsItsCanastaAndItsRedThrees) {
    const zurizud::TRules rules;
    const THand natural = Repeat(kKing, 7);
    const THand mixed = HandOf({kTwo, kKing, kKing, kKing, kKing, kKing, kKing});
    // Seven kings at 10 make 70, and a canasta without wild cards adds 500.
    EXPECT_EQ(zurizud::MeldValue(natural, zurizud::mvFull, rules), 70 + 500);
    // The two brings 20 and the six kings 60; one wild card lowers the canasta bonus to 300.
    EXPECT_EQ(zurizud::MeldValue(mixed, zurizud::mvFull, rules), 80 + 300);
    // The card points and the canasta bonus asked for separately must add up to the full value, 80
    // + 300.
    EXPECT_EQ(zurizud::MeldValue(mixed, zurizud::mvCardPoints, rules), 80);
    EXPECT_EQ(zurizud::MeldValue(mixed, zurizud::mvCanasta, rules), 300);
    EXPECT_EQ(zurizud::MeldValue(HandOf({kJoker, kJoker, kTwo, kTwo, kTwo, kTwo, kJoker}), zurizud::mvCanasta,
                                 WildCanastas()),
              1000);
    // Red threes count 100 each up to three; all four double to 800 instead of 400. The full value
    // contains this bonus, while their card points stay 0.
    EXPECT_EQ(zurizud::MeldValue(Repeat(kRedThree, 3), zurizud::mvFull, rules), 300);
    EXPECT_EQ(zurizud::MeldValue(Repeat(kRedThree, 4), zurizud::mvRedThrees, rules), 800);
    EXPECT_EQ(zurizud::MeldValue(Repeat(kRedThree, 2), zurizud::mvCardPoints, rules), 0);
    EXPECT_EQ(zurizud::GoingOutBonus(true, false, rules), 100);
    EXPECT_EQ(zurizud::GoingOutBonus(true, true, rules), 200);
    // The second flag doubles the bonus only for a side that went out; by itself it earns nothing.
    EXPECT_EQ(zurizud::GoingOutBonus(false, true, rules), 0);
}

TEST_F(ZurizudRules, AHandScoresMeldsAndBonusesLessTheCardsLeft) {
    const std::vector<THand> groups = {Repeat(kKing, 3), HandOf({kRedThree})};
    // Both hands of the side are charged: 20 for the ace and 10 for the two fives.
    const std::vector<THand> hands = {HandOf({kAce}), HandOf({kFive, kFive})};
    // The going-out bonus of 100 is passed in ready-made and only added to the total.
    zurizud::THandScore s = zurizud::ScoreHand(groups, hands, 100, zurizud::TRules());
    EXPECT_EQ(s.melds, 30);
    EXPECT_EQ(s.redThrees, 100);
    EXPECT_EQ(s.canastas, 0);
    EXPECT_EQ(s.hand, 30);
    EXPECT_EQ(s.total, 30 + 100 - 30 + 100);
    // Without a canasta the melds may count against the side.
    zurizud::TRules negative;
    negative.negativeWithoutCanasta = true;
    // The amount stays 30 and only the sign turns, because three kings are no canasta.
    EXPECT_EQ(zurizud::ScoreHand(groups, hands, 0, negative).melds, -30);
    // A side that laid no points loses its red threes, unless they always count.
    const std::vector<THand> threesOnly = {HandOf({kRedThree})};
    EXPECT_EQ(zurizud::ScoreHand(threesOnly, hands, 0, zurizud::TRules()).redThrees, -100);
    // A fresh rule set, so that the option for negative melds from above plays no part here.
    zurizud::TRules positive;
    positive.redThreesPositive = true;
    EXPECT_EQ(zurizud::ScoreHand(threesOnly, hands, 0, positive).redThrees, 100);
}

TEST_F(ZurizudRules, TheMatchEndsAtTheRoundsOrThePointsLimit) {
    // 4999 is one point short; reaching the limit exactly, as in the next check, ends the match.
    EXPECT_FALSE(zurizud::MatchOver(3, 99999, 5000, {4999, 100}));
    EXPECT_TRUE(zurizud::MatchOver(3, 99999, 5000, {100, 5000}));
    // The round limit works on its own, even with no points on either side.
    EXPECT_TRUE(zurizud::MatchOver(4, 4, 5000, {0, 0}));
    // A points limit of 0 switches that limit off.
    EXPECT_FALSE(zurizud::MatchOver(3, 4, 0, {100000, 0}));
    // A points limit of 99999 also means none: 100000 lies above it and the match still goes on.
    EXPECT_FALSE(zurizud::MatchOver(200, 99999, 99999, {100000, 0}));
}

TEST_F(ZurizudRules, TheDealerFollowsTheDealerListsAndIsNeverDrawnForSeatOne) {
    // Seats 2 and 4 tie for the best standing and seat 3 has the worst, so the tie rule is
    // exercised.
    const std::vector<int> standings = {0, 300, -50, 300};  // seats 1..4
    // Seats count from 1 and the vector from 0.
    const auto standing = [&](int seat) { return standings[seat - 1]; };
    struct Case {
        const char* what;
        int first, next;
        bool newMatch;
        int previous;
        int dealer;
    };
    // In a new match the first option decides and the next one is ignored: 3 names seat 2, where
    // clockwise from seat 4 would give seat 1. A chosen first dealer is always the option less
    // one, as rule 7 shows again with 4 giving seat 3. Clockwise and counter-clockwise both wrap,
    // 4 to 1 and 1 to 4.
    const Case cases[] = {
        {"the first dealer chosen", 3, 5, true, 4, 2},
        {"rule 7 keeps the first dealer", 4, 7, false, 1, 3},
        {"the seat last on turn", 1, 2, false, 1, 3},
        {"the best standing, the lower seat on a tie", 1, 3, false, 1, 2},
        {"the worst standing", 1, 4, false, 1, 3},
        {"clockwise", 1, 5, false, 4, 1},
        {"counter-clockwise", 1, 6, false, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(zurizud::ChooseDealer(c.first, c.next, c.newMatch, c.previous, 3, 4, standing), c.dealer);
    }
    // The draw is random, so it is repeated; each result must stay within seats 2 to 4.
    for (int i = 0; i < 50; ++i) {
        const int dealer = zurizud::ChooseDealer(1, 1, false, 1, 1, 4, standing);
        EXPECT_GE(dealer, 2);
        EXPECT_LE(dealer, 4);
    }
    // With a single seat there is nobody else to draw, so the exclusion of seat 1 has to give way.
    EXPECT_EQ(zurizud::ChooseDealer(1, 1, true, 1, 1, 1, standing), 1);
}
