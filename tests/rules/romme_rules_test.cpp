// Rommé and Gin Rummy's rule book, headless.
#include <gtest/gtest.h>

#include <vector>

#include "games/canasta/romme_rulebook.h"
#include "tests/rules/headless.h"

using RommeRules = THeadlessRules;

namespace {

const TKarte kJoker = K(rkJoker, suClubs);

// Most cases do not depend on the suit, so clubs is the default; runs then share one suit without
// further ado.
TKarte C(int rank, int suit = suClubs) {
    return K(rank, suit);
}

// A default rule set is already Rommé, so tests change only the option they are about.
rummy::TRules Romme() {
    return rummy::TRules();
}
// In Gin Rummy the joker counts nothing and the first meld needs no minimum.
rummy::TRules Gin() {
    rummy::TRules r;
    r.gin = true;
    r.jokerValue = 0;
    r.firstMeldMinimum = 0;
    return r;
}

}  // namespace

// Rommé counts the two and the nine alike at 5, the ten and king at 10, the ace at 15 and the
// joker at 20. Gin Rummy takes the number on the card and the ace as 1. An empty card is worth 0
// in both.
TEST_F(RommeRules, CardsCountByTheGamesTable) {
    struct Case {
        TKarte card;
        int romme, gin;
    };
    const Case cases[] = {
        {C(rkTwo), 5, 2},  {C(rkNine), 5, 9}, {C(rkTen), 10, 10}, {C(rkKing), 10, 10},
        {C(rkAce), 15, 1}, {kJoker, 20, 0},   {TKarte(), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rummy::CardValue(c.card, Romme()), c.romme) << int(c.card.rank);
        EXPECT_EQ(rummy::CardValue(c.card, Gin()), c.gin) << int(c.card.rank);
    }
    // 15 for the ace, 10 for the king and 20 for the joker.
    EXPECT_EQ(rummy::HandPoints(HandOf({C(rkAce), C(rkKing), kJoker}), Romme()), 45);
}

TEST_F(RommeRules, TheGinAceStandsBelowTheTwoAndTheRommeAceAboveTheKing) {
    // Neighbouring positions differ by one within a suit, and this is checked for all four suits
    // because each has its own stretch of positions.
    for (int s = 1; s <= 4; ++s) {
        EXPECT_EQ(rummy::RunPosition(C(rkKing, s), false) + 1, rummy::RunPosition(C(rkAce, s), false)) << s;
        EXPECT_EQ(rummy::RunPosition(C(rkAce, s), true) + 1, rummy::RunPosition(C(rkTwo, s), true)) << s;
    }
    // The joker stands behind the 52 places of the suited cards, and the empty card before them at
    // 0.
    EXPECT_EQ(rummy::RunPosition(kJoker, false), 53);
    EXPECT_EQ(rummy::RunPosition(TKarte(), false), 0);
    // Sorted by value the ranks lead and the suits follow.
    EXPECT_LT(rummy::SortValue(C(rkTwo, suDiamonds), false, true), rummy::SortValue(C(rkThree, suClubs), false, true));
    EXPECT_LT(rummy::SortValue(C(rkAce, suClubs), true, true), rummy::SortValue(C(rkTwo, suDiamonds), true, true));
    // The ranks form a ring in which the two follows the ace. Whether a run may use that step is
    // decided elsewhere, by the rules of the meld.
    EXPECT_EQ(rummy::NextRank(rkAce), rkTwo);
    EXPECT_EQ(rummy::PrevRank(rkTwo), rkAce);
    EXPECT_EQ(rummy::NextRank(rkNine), rkTen);
}

TEST_F(RommeRules, AMeldIsASetOrARunOfOneSuitWithAtMostOneJoker) {
    struct Case {
        const char* what;
        bool gin, corner, doubled;
        THand cards;
        bool valid;
    };
    const TKarte J = kJoker;
    // A joker fills one missing rank: five and seven work, five and eight lack two. It does not
    // stand for the low ace before a two, nor for anything after a high ace. A set needs different
    // suits unless doubled suits are allowed, so two nines of suit 1 spoil it.
    const Case cases[] = {
        {"ace low", false, false, false, HandOf({C(rkAce), C(rkTwo), C(rkThree)}), true},
        {"ace high", false, false, false, HandOf({C(rkQueen), C(rkKing), C(rkAce)}), true},
        {"ace high in Gin Rummy", true, false, false, HandOf({C(rkQueen), C(rkKing), C(rkAce)}), false},
        {"ace low in Gin Rummy", true, false, false, HandOf({C(rkAce), C(rkTwo), C(rkThree)}), true},
        {"round the corner, not chosen", false, false, false, HandOf({C(rkKing), C(rkAce), C(rkTwo)}), false},
        {"round the corner, chosen", false, true, false, HandOf({C(rkKing), C(rkAce), C(rkTwo)}), true},
        {"a joker for the low ace", false, false, false, HandOf({J, C(rkTwo), C(rkThree)}), false},
        {"a joker in the gap", false, false, false, HandOf({C(rkFive), J, C(rkSeven)}), true},
        {"a gap a joker cannot fill", false, false, false, HandOf({C(rkFive), J, C(rkEight)}), false},
        {"a joker after the ace", false, false, false, HandOf({C(rkQueen), C(rkKing), C(rkAce), J}), false},
        {"a run of two suits", false, false, false, HandOf({C(rkFive), C(rkSix, suHearts), C(rkSeven)}), false},
        {"four of a rank", false, false, false, HandOf({C(rkSeven, 1), C(rkSeven, 2), C(rkSeven, 3), C(rkSeven, 4)}),
         true},
        {"five of a rank", false, false, false,
         HandOf({C(rkSeven, 1), C(rkSeven, 2), C(rkSeven, 3), C(rkSeven, 4), C(rkSeven, 1)}), false},
        {"five of a rank, suits doubled", false, false, true,
         HandOf({C(rkSeven, 1), C(rkSeven, 2), C(rkSeven, 3), C(rkSeven, 4), C(rkSeven, 1)}), true},
        {"a card twice", false, false, false, HandOf({C(rkNine, 1), C(rkNine, 1), C(rkNine, 2)}), false},
        {"a set with a joker", false, false, false, HandOf({C(rkNine, 1), J, C(rkNine, 2)}), true},
        {"two jokers", false, false, false, HandOf({C(rkNine, 1), J, J}), false},
        {"two cards", false, false, false, HandOf({C(rkNine, 1), C(rkNine, 2)}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rummy::TRules rules = c.gin ? Gin() : Romme();
        rules.cornerRuns = c.corner;
        rules.doubledSuits = c.doubled;
        // The first flag says that the seat has melded before, so no minimum for a first meld can
        // distort the result.
        EXPECT_EQ(rummy::IsMeld(c.cards, rules, true, false, false), c.valid);
    }
    // Jokers and invalid combinations are normal input here and must not be logged as broken
    // cards.
    EXPECT_FALSE(Logged("no valid cards"));
}

// The flags after the rules say whether the seat has melded already, whether this is a laying off
// and whether the minimum is waived.
TEST_F(RommeRules, AFirstMeldMustReachTheMinimumAndMayNotLayOff) {
    rummy::TRules rules;
    rules.firstMeldMinimum = 40;
    rules.jokerValue = 25;
    // The sevens count 5 each and the joker 25. That misses the 40 until the seat has melded or
    // the minimum is waived.
    const THand sevens = HandOf({C(rkSeven, 1), C(rkSeven, 2), kJoker});  // 35 points
    EXPECT_FALSE(rummy::IsMeld(sevens, rules, false, false, false));
    EXPECT_TRUE(rummy::IsMeld(sevens, rules, false, false, true));
    EXPECT_TRUE(rummy::IsMeld(sevens, rules, true, false, false));
    const THand aces = HandOf({C(rkAce, 1), C(rkAce, 2), C(rkAce, 3)});  // 45 points
    EXPECT_TRUE(rummy::IsMeld(aces, rules, false, false, false));
    // The aces reach the minimum, so what fails here is laying off before the first meld of one's
    // own.
    EXPECT_FALSE(rummy::IsMeld(aces, rules, false, true, false));
    EXPECT_TRUE(rummy::IsMeld(aces, rules, true, true, false));
    // Gin Rummy knows no minimum.
    rummy::TRules gin = Gin();
    // The minimum is set on purpose and three twos are worth only 6, yet the meld passes, as a
    // laying off too.
    gin.firstMeldMinimum = 40;
    EXPECT_TRUE(rummy::IsMeld(HandOf({C(rkTwo, 1), C(rkTwo, 2), C(rkTwo, 3)}), gin, false, true, false));
}

// The distance is signed and counted in ranks. From king to two it is -11, but with runs round the
// corner the ace is one step below the two.
TEST_F(RommeRules, ACardOutsideTheDeckIsAFaultOfTheRunDistance) {
    EXPECT_EQ(rummy::RunDistance(C(rkFive), C(rkSeven), false, Romme()), 2);
    EXPECT_EQ(rummy::RunDistance(C(rkAce), C(rkTwo), true, Romme()), 1);
    EXPECT_EQ(rummy::RunDistance(C(rkKing), C(rkTwo), false, Romme()), -11);
    // Checked before the faulty call, because the same message is expected after it.
    EXPECT_FALSE(Logged("no valid cards"));
    // With an empty card there is no distance: the result is 0 and the fault goes to the log.
    EXPECT_EQ(rummy::RunDistance(TKarte(), C(rkTwo), false, Romme()), 0);
    EXPECT_TRUE(Logged("no valid cards"));
}

TEST_F(RommeRules, TheTakenDiscardMayNeitherBeDiscardedNorBeTheLastCard) {
    // The third value tells two copies of the same card apart, and the rules about the taken card
    // depend on it.
    const TKarte taken{rkNine, suHearts, 4};
    const THand hand = HandOf({TKarte{rkSeven, 1, 1}, TKarte{rkEight, 1, 2}, TKarte{rkNine, 1, 3}, taken});
    const THand run = HandOf({TKarte{rkSeven, 1, 1}, TKarte{rkEight, 1, 2}, TKarte{rkNine, 1, 3}});
    // After the run only the taken nine would remain, and it may not be discarded, so the meld is
    // refused. With no taken card the same nine can be discarded and the meld stands.
    EXPECT_FALSE(rummy::MeldLeavesDiscard(hand, run, taken, Romme(), false));
    EXPECT_TRUE(rummy::MeldLeavesDiscard(hand, run, TKarte(), Romme(), false));
    // Rommé always keeps a card to discard; Gin Rummy and the deadwood search may meld all.
    EXPECT_FALSE(rummy::MeldLeavesDiscard(run, run, TKarte(), Romme(), false));
    EXPECT_TRUE(rummy::MeldLeavesDiscard(run, run, TKarte(), Romme(), true));
    EXPECT_TRUE(rummy::MeldLeavesDiscard(run, run, TKarte(), Gin(), false));
    // A negative rest means more cards melded than held. That is refused even under the rules that
    // let a seat meld everything.
    EXPECT_FALSE(rummy::EnoughLeft(-1, Gin(), true));

    const THand two = HandOf({TKarte{rkSeven, 1, 1}, TKarte{rkNine, suHearts, 2}, TKarte{rkNine, suHearts, 3}});
    const TKarte took{rkNine, suHearts, 3};
    EXPECT_TRUE(rummy::MayDiscard(TKarte{rkSeven, 1, 1}, two, took));
    // The other nine of hearts may go: it looks the same, but it is not the copy that was taken.
    EXPECT_TRUE(rummy::MayDiscard(TKarte{rkNine, suHearts, 2}, two, took));
    EXPECT_FALSE(rummy::MayDiscard(took, two, took));
    EXPECT_FALSE(rummy::MayDiscard(took, HandOf({TKarte{rkSeven, 1, 1}, took}), took));
}

// The nine numbered 2 is in the hand and goes as that very copy. The king numbered 9 is not, so
// the king at hand is taken instead. The ace has no match and is passed over.
TEST_F(RommeRules, RemovingCardsPrefersTheExactCopy) {
    THand h = HandOf({TKarte{rkNine, 1, 1}, TKarte{rkNine, 1, 2}, TKarte{rkKing, 1, 3}});
    rummy::RemoveCards(h, HandOf({TKarte{rkNine, 1, 2}, TKarte{rkKing, 1, 9}, TKarte{rkAce, 1, 0}}));
    // Stops before the card is read if the count is wrong. The nine left must be number 1, since
    // removing the first match would have left number 2.
    ASSERT_EQ(h.anz, 1);
    EXPECT_EQ(h.k(1), (TKarte{rkNine, 1, 1}));
}

// In Rommé only layOnOthers counts; the second row switches on everything else and is still
// refused. After a knock in Gin Rummy it matters whether the knocker holds cards: if so the
// knocker option applies, if not it is a gin hand with an option of its own.
TEST_F(RommeRules, LayingOffFollowsTheOptionsOfEachGame) {
    struct Case {
        const char* what;
        bool gin, layOnOthers, onKnocker, onGin, afterKnock, knockerHoldsCards;
        bool allowed;
    };
    const Case cases[] = {
        {"Rommé, allowed", false, true, false, false, false, false, true},
        {"Rommé, not allowed", false, false, true, true, true, true, false},
        {"Gin, before the knock", true, false, true, false, false, false, true},
        {"Gin, onto a knocker's melds", true, false, true, false, true, true, true},
        {"Gin, onto a gin hand, not chosen", true, true, true, false, true, false, false},
        {"Gin, onto a gin hand, chosen", true, false, false, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rummy::TRules rules = c.gin ? Gin() : Romme();
        rules.layOnOthers = c.layOnOthers;
        rules.layOffOnKnocker = c.onKnocker;
        rules.layOffOnGin = c.onGin;
        EXPECT_EQ(rummy::LayOffAllowed(rules, c.afterKnock, c.knockerHoldsCards), c.allowed);
    }
}

// The flag takes the discard into account: king and two count 12, and without the king, the
// dearest card, 2 remain. The knock compares that rest with the limit, so 2 is allowed at a limit
// of 2 but not at 1.
TEST_F(RommeRules, TheKnockCountsTheDeadwoodLeftAfterTheDiscard) {
    const THand unmelded = HandOf({C(rkKing), C(rkTwo)});
    EXPECT_EQ(rummy::Deadwood(unmelded, false, Gin()), 12);
    EXPECT_EQ(rummy::Deadwood(unmelded, true, Gin()), 2);
    EXPECT_TRUE(rummy::MayKnock(unmelded, 2, Gin()));
    EXPECT_FALSE(rummy::MayKnock(unmelded, 1, Gin()));
    // An empty hand has no deadwood and may knock even at a limit of 0.
    EXPECT_TRUE(rummy::MayKnock(THand(), 0, Gin()));
}

TEST_F(RommeRules, AKnockedHandScoresTheDifferenceAndTheGinOrUndercutBonus) {
    struct Case {
        const char* what;
        THand one, two;
        int knocker;
        int winner, points, bonus;
    };
    // The winner gets the difference: 19 - 3 = 16. Gin adds 25 to the full 19. If the knocker has
    // as much as the defender or more, the defender wins the difference and 25, so a tie at 5
    // still brings 25.
    const Case cases[] = {
        {"the knocker wins", HandOf({C(rkThree)}), HandOf({C(rkKing), C(rkNine)}), 1, 1, 16, rummy::gbNone},
        {"gin", THand(), HandOf({C(rkKing), C(rkNine)}), 1, 1, 19 + 25, rummy::gbGin},
        {"undercut", HandOf({C(rkKing)}), HandOf({C(rkFive)}), 1, 2, 5 + 25, rummy::gbUndercut},
        {"a tie goes to the defender", HandOf({C(rkFive)}), HandOf({C(rkFive, suHearts)}), 2, 1, 0 + 25,
         rummy::gbUndercut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const rummy::TGinScore s = rummy::ScoreGin({c.one, c.two}, c.knocker, Gin());
        EXPECT_EQ(s.winner, c.winner);
        EXPECT_EQ(s.points, c.points);
        EXPECT_EQ(s.bonus, c.bonus);
        // Both entries must exist before the first one is read.
        ASSERT_EQ(s.deadwood.size(), 2u);
        EXPECT_EQ(s.deadwood[0], rummy::HandPoints(c.one, Gin()));
    }
    // Each box won brings 25, so three bring 75.
    EXPECT_EQ(rummy::GinBoxBonus(3), 75);
    // The game bonus depends on the first total reaching the limit, not on its being the higher
    // one: 100 against 120 still earns it, 99 against 0 does not.
    EXPECT_EQ(rummy::GinGameBonus(100, 120, 100), 100);
    EXPECT_EQ(rummy::GinGameBonus(99, 0, 100), 0);
    EXPECT_EQ(rummy::GinGameBonus(500, 0, 99999), 0);
    EXPECT_EQ(rummy::GinGameBonus(50, 50, 0), 100);
    EXPECT_EQ(rummy::GinShutoutBonus(0), 100);
    EXPECT_EQ(rummy::GinShutoutBonus(1), 0);
}

// By default a seat loses the points left in its hand. With positive scoring it gains the points
// of its melds instead, so 25 left and 60 melded give -25 or 60. A hand Rommé doubles either
// result.
TEST_F(RommeRules, ARommeHandScoresTheCardsLeftOrTheMeldsAndDoublesAHandRomme) {
    rummy::TRules rules;
    EXPECT_EQ(rummy::SeatScore(60, 25, false, rules), -25);
    EXPECT_EQ(rummy::SeatScore(60, 25, true, rules), -50);
    rules.positiveScoring = true;
    EXPECT_EQ(rummy::SeatScore(60, 25, false, rules), 60);
    EXPECT_EQ(rummy::SeatScore(60, 25, true, rules), 120);
    // All 13 cards must go down at once; Gin Rummy does not know the bonus.
    EXPECT_TRUE(rummy::IsHandRomme(13, Romme()));
    EXPECT_FALSE(rummy::IsHandRomme(12, Romme()));
    EXPECT_FALSE(rummy::IsHandRomme(13, Gin()));
}

// Either limit ends the match by itself: the fifth hand does so with both totals at zero.
TEST_F(RommeRules, TheMatchEndsAtTheHandOrThePointLimit) {
    rummy::TRules rules;
    rules.handLimit = 5;
    rules.pointLimit = 200;
    EXPECT_TRUE(rummy::MatchOver(5, {0, 0}, rules));
    EXPECT_FALSE(rummy::MatchOver(4, {199, 0}, rules));
    // Negative scoring: the totals run below zero towards the limit.
    EXPECT_TRUE(rummy::MatchOver(4, {-200, 0}, rules));
    // The sign matters: with negative scoring a total of 200 above zero is no step towards the
    // limit.
    EXPECT_FALSE(rummy::MatchOver(4, {200, 0}, rules));
    rules.positiveScoring = true;
    EXPECT_TRUE(rummy::MatchOver(4, {200, 0}, rules));
    // This value switches the point limit off, as a total of 100000 beyond it does not end the
    // match.
    rules.pointLimit = 99999;
    EXPECT_FALSE(rummy::MatchOver(4, {100000, 0}, rules));
}

// Four hands of 13 are 52 cards and fit into one deck; a fifth hand makes 65 and needs a second,
// although only one was asked for.
TEST_F(RommeRules, TheDeckGrowsToHoldEveryDeal) {
    EXPECT_EQ(rummy::DecksNeeded(1, 4, 13, false), 1);
    EXPECT_EQ(rummy::DecksNeeded(1, 5, 13, false), 2);
    EXPECT_EQ(rummy::DecksNeeded(1, 2, 10, true), 1);
    EXPECT_EQ(rummy::DecksNeeded(0, 6, 30, false), 3);
}
