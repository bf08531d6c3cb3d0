// Mau-Mau's rule book, headless.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "games/family/maumau_rulebook.h"
#include "tests/rules/headless.h"

using MauMauRules = THeadlessRules;

namespace {
// The factory rules: the seven draws two, the ace sits out, the eight wishes.
const maumau::TRules kFactory;
}  // namespace

// The two zeros in these calls are the wished suit and the role of a pending penalty. With neither
// set, the suit, the rank and the wish role alone decide. The draw-two has no privilege of its
// own: the seven of spades on the king of hearts is refused like a plain card.
TEST_F(MauMauRules, ACardGoesOnTheSameSuitOrRank) {
    const TKarte top = K(rkKing, suHearts);
    const struct {
        const char* name;
        TKarte card;
        bool allowed;
    } cases[] = {
        {"the same suit", K(rkNine, suHearts), true},
        {"the same rank", K(rkKing, suClubs), true},
        {"neither", K(rkNine, suClubs), false},
        {"the wish card goes on anything", K(rkEight, suClubs), true},
        {"a draw-two of another suit and rank", K(rkSeven, suSpades), false},
        {"no card", TKarte{}, false},
    };
    // The row's name goes into the failure message, because the line number is the same for every
    // row.
    for (const auto& c : cases)
        EXPECT_EQ(maumau::MayLay(c.card, top, 0, 0, kFactory), c.allowed) << c.name;
    // The nine of hearts was good on the king above, so the refusal here comes from the empty top
    // card alone.
    EXPECT_FALSE(maumau::MayLay(K(rkNine, suHearts), TKarte{}, 0, 0, kFactory)) << "no top card";
}

// The eight of hearts lies on top and, but for the last row, spades are wished. The eight of
// spades is refused although it is of the wished suit, since a wish card on a wish card needs the
// option. With the option the eight of clubs goes, whatever its suit.
TEST_F(MauMauRules, OnAWishCardOnlyTheWishedSuitCounts) {
    const TKarte eight = K(rkEight, suHearts);
    const struct {
        const char* name;
        TKarte card;
        int wished;
        bool jackOnJack;
        bool allowed;
    } cases[] = {
        {"the wished suit", K(rkNine, suSpades), suSpades, false, true},
        {"the wish card's own suit no more", K(rkNine, suHearts), suSpades, false, false},
        {"nor its rank", K(rkEight, suSpades), suSpades, false, false},
        {"a wish card on a wish card with the option", K(rkEight, suClubs), suSpades, true, true},
        {"nothing before the wish is made", K(rkNine, suHearts), 0, true, false},
    };
    // Each row starts from fresh factory rules, so an option switched on in one row cannot leak
    // into the next.
    for (const auto& c : cases) {
        maumau::TRules rules;
        rules.bubeaufbube = c.jackOnJack;
        EXPECT_EQ(maumau::MayLay(c.card, eight, c.wished, 0, rules), c.allowed) << c.name;
    }
    // The wish binds only while a wish card lies on top. Once a king of hearts covers it, a spade
    // wish still stored is ignored and hearts are to be followed.
    EXPECT_EQ(maumau::SuitToFollow(eight, suSpades, kFactory), suSpades);
    EXPECT_EQ(maumau::SuitToFollow(K(rkKing, suHearts), suSpades, kFactory), suHearts) << "a wish left from before";
}

// The fourth argument names the role whose penalty is still open. While it is set, matching suits
// no longer help: the card must have that same role.
TEST_F(MauMauRules, APenaltyIsPassedOnOnlyByACardOfItsRole) {
    const TKarte seven = K(rkSeven, suHearts), ace = K(rkAce, suHearts);
    EXPECT_TRUE(maumau::MayLay(K(rkSeven, suClubs), seven, 0, maumau::mmDrawTwo, kFactory));
    EXPECT_FALSE(maumau::MayLay(K(rkNine, suHearts), seven, 0, maumau::mmDrawTwo, kFactory)) << "a plain card";
    // The eight goes on anything when no penalty is open, but it cannot be used to escape one.
    EXPECT_FALSE(maumau::MayLay(K(rkEight, suHearts), seven, 0, maumau::mmDrawTwo, kFactory)) << "a wish card";
    EXPECT_TRUE(maumau::MayLay(K(rkAce, suClubs), ace, 0, maumau::mmSitOut, kFactory));
    // The king matches the ace's suit, so the open sit-out is what rules it out.
    EXPECT_FALSE(maumau::MayLay(K(rkKing, suHearts), ace, 0, maumau::mmSitOut, kFactory));
    // Draw-twos stack up only with the option, each pair of cards to draw counted once.
    EXPECT_EQ(maumau::PenaltyAfter(0, false), 1);
    // Without stacking the count stays at one however many draw-twos follow. With it, two becomes
    // three, and three steps of two cards make the six checked below.
    EXPECT_EQ(maumau::PenaltyAfter(1, false), 1);
    EXPECT_EQ(maumau::PenaltyAfter(2, true), 3);
    EXPECT_EQ(maumau::DrawPenaltyCards(3), 6);
}

// A role is looked up by rank alone; zero means that the card has none, and the empty card gets
// zero too.
TEST_F(MauMauRules, TheRolesFollowTheRanksTheyAreBoundTo) {
    EXPECT_EQ(maumau::SpecialRole(K(rkSeven, suClubs), kFactory), maumau::mmDrawTwo);
    EXPECT_EQ(maumau::SpecialRole(K(rkAce, suClubs), kFactory), maumau::mmSitOut);
    EXPECT_EQ(maumau::SpecialRole(K(rkEight, suClubs), kFactory), maumau::mmWish);
    EXPECT_EQ(maumau::SpecialRole(K(rkKing, suClubs), kFactory), 0);
    EXPECT_EQ(maumau::SpecialRole(TKarte{}, kFactory), 0);
    maumau::TRules rules;
    // The table of special ranks begins with the draw-two, so a role's index is its value minus
    // mmDrawTwo.
    rules.sonderkarten[maumau::mmReverse - maumau::mmDrawTwo] = rkNine;
    // The draw-two keeps its factory seven, so two roles now claim the same rank and the lookup
    // has to choose.
    rules.sonderkarten[maumau::mmPlayAgain - maumau::mmDrawTwo] = rkSeven;  // shares the seven
    EXPECT_EQ(maumau::SpecialRole(K(rkNine, suClubs), rules), maumau::mmReverse);
    EXPECT_EQ(maumau::SpecialRole(K(rkSeven, suClubs), rules), maumau::mmPlayAgain) << "the highest role wins";
    // The directions are 1 and 2. The nine, bound to the reverse above, swaps them both ways,
    // while a king leaves the direction as it was.
    EXPECT_EQ(maumau::DirectionAfter(K(rkNine, suClubs), 1, rules), 2);
    EXPECT_EQ(maumau::DirectionAfter(K(rkNine, suClubs), 2, rules), 1);
    EXPECT_EQ(maumau::DirectionAfter(K(rkKing, suClubs), 2, rules), 2);
}

// The duty is broken only when three things meet: the rule is on, exactly one card is left and it
// was not announced. Each refusal below changes just one of them.
TEST_F(MauMauRules, AnUnannouncedLastCardBreaksTheMauDuty) {
    EXPECT_TRUE(maumau::ForgotMau(kFactory, 1, false));
    EXPECT_FALSE(maumau::ForgotMau(kFactory, 1, true));
    EXPECT_FALSE(maumau::ForgotMau(kFactory, 2, false));
    maumau::TRules free;
    free.mauzwang = false;
    EXPECT_FALSE(maumau::ForgotMau(free, 1, false));
}

// The arguments are the passes in a row, the seats and the cards in the hand. Three passes among
// three seats end the round although four cards are held; two passes do not.
TEST_F(MauMauRules, TheRoundEndsWithAnEmptyHandOrWhenEverySeatPassed) {
    EXPECT_TRUE(maumau::RoundOver(0, 3, 0));
    EXPECT_TRUE(maumau::RoundOver(3, 3, 4));
    EXPECT_FALSE(maumau::RoundOver(2, 3, 4));
}

TEST_F(MauMauRules, TheCardsLeftInTheHandsAreCounted) {
    const struct {
        TKarte card;
        int points;
    } cases[] = {{K(rkEight, suClubs), 50}, {K(rkAce, suClubs), 1},  {K(rkTen, suClubs), 10}, {K(rkJack, suClubs), 10},
                 {K(rkSeven, suClubs), 7},  {K(rkNine, suClubs), 9}, {K(rkTwo, suClubs), 2},  {K(rkSix, suClubs), 6}};
    for (const auto& c : cases)
        EXPECT_EQ(maumau::CardPoints(c.card), c.points) << int(c.card.rank);
    // 50 for the eight, 10 for the king and 1 for the ace make 61.
    EXPECT_EQ(maumau::HandPoints(HandOf({K(rkEight, suClubs), K(rkKing, suHearts), K(rkAce, suSpades)})), 61);

    // Seats count from 1, so entry 0 is unused and the hands of seats 1 to 3 are worth 0, 12 and
    // 30.
    const int hands[7] = {0, 0, 12, 30};
    int scores[7] = {};
    // Seat 1 wins and is credited with what the others still hold, 12 + 30 = 42.
    maumau::RoundScores(hands, 3, 1, false, kFactory, scores);
    EXPECT_EQ(std::vector<int>(scores + 1, scores + 4), std::vector<int>({42, 0, 0})) << "the winner takes all";
    maumau::TRules negative;
    negative.positivwertung = false;
    // The same array is passed again, so the winner's 42 must be overwritten with 0 and not merely
    // left alone.
    maumau::RoundScores(hands, 3, 1, false, negative, scores);
    EXPECT_EQ(std::vector<int>(scores + 1, scores + 4), std::vector<int>({0, -12, -30})) << "each loses its own";
    // Winner 0 means no seat won. The losses of the call before must be cleared as well.
    maumau::RoundScores(hands, 3, 0, true, kFactory, scores);
    EXPECT_EQ(std::vector<int>(scores + 1, scores + 4), std::vector<int>({0, 0, 0})) << "nobody won";
}

// The second set doubles only the 32 cards from the seven to the ace: 2 * 32 plus the 20 cards
// from two to six make 84. The ace and the two of hearts stand for the two groups.
TEST_F(MauMauRules, TheDeckHoldsOneOrTwoSetsAndTheLowRanksOnce) {
    const THand one = maumau::Deck(1), two = maumau::Deck(2);
    EXPECT_EQ(one.anz, 52);
    EXPECT_EQ(two.anz, 84);
    // The set drops doubles, so 52 entries prove that no card is missing or repeated; the count
    // alone would not.
    std::set<std::pair<int, int>> distinct;
    for (int i = 1; i <= one.anz; ++i)
        distinct.insert({one.k(i).rank, one.k(i).suit});
    EXPECT_EQ(distinct.size(), 52u);
    EXPECT_EQ(handcountk(two, K(rkAce, suHearts)), 2);
    EXPECT_EQ(handcountk(two, K(rkTwo, suHearts)), 1);
}

// The eight stands at the end of the option list, at 13, so the nine takes place 8 straight after
// the seven. Numbers outside 1 to 13 give -1.
TEST_F(MauMauRules, TheOptionListsNameTheirRanks) {
    EXPECT_EQ(maumau::RankFromOption(1), rkAce);
    EXPECT_EQ(maumau::RankFromOption(7), rkSeven);
    EXPECT_EQ(maumau::RankFromOption(8), rkNine);
    EXPECT_EQ(maumau::RankFromOption(13), rkEight);
    EXPECT_EQ(maumau::RankFromOption(0), -1);
    EXPECT_EQ(maumau::RankFromOption(14), -1);
}
