// Hearts's rule book, headless.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "games/family/hearts_rulebook.h"
#include "tests/rules/headless.h"

using HeartsRules = THeadlessRules;

namespace {
// The cards of a hand as (rank, suit) pairs, for comparing.
std::vector<TKarte> Plain(const THand& h) {
    // Each card is rebuilt from rank and suit alone, so nothing else it carries in the hand, such
    // as hi, is taken over into the comparison. The order of the hand is kept and so is part of
    // what is compared.
    std::vector<TKarte> v;
    for (int i = 1; i <= h.anz; ++i)
        v.push_back(K(h.k(i).rank, h.k(i).suit));
    return v;
}
// A trick in play order, each card marked with the seat that played it, seat 1 leading.
THand Trick(std::initializer_list<TKarte> cards) {
    THand t;
    // Raised before use, so the first card gets hi 1 and the fourth hi 4. With seat 1 leading, a
    // card's place in the list and its seat are the same number.
    uint16_t seat = 0;
    for (TKarte c : cards) {
        // The loop variable is a copy because the elements of an initializer list are const and
        // cannot be marked in place.
        c.hi = ++seat;
        handaddk(t, c);
    }
    return t;
}
// Thirteen cards: the given ones, then cards of `suit` from the two up.
THand Full(std::vector<TKarte> cards, int suit) {
    // The size is tested for each rank, so filling stops at thirteen: two given cards leave room
    // for eleven, the two to the queen, and one given card for twelve, the two to the king. The
    // given cards are not compared with the filling, so a low card of the same suit among them
    // would be in the hand twice.
    for (int r :
         {rkTwo, rkThree, rkFour, rkFive, rkSix, rkSeven, rkEight, rkNine, rkTen, rkJack, rkQueen, rkKing, rkAce})
        if (cards.size() < 13)
            cards.push_back(K(r, suit));
    return HandOf(cards);
}
}  // namespace

TEST_F(HeartsRules, TheCardsASeatMayPlay) {
    const TKarte two = K(rkTwo, suClubs), queen = K(rkQueen, suSpades), heart = K(rkAce, suHearts);
    // The first case has hearts broken, so the ace of hearts could otherwise lead; it is the two
    // of clubs in the hand that narrows the choice to one card.
    const struct {
        const char* name;
        THand hand;
        // A blank card means nothing is led yet: the seat itself leads the trick.
        TKarte led;
        bool broken;
        // Listed in the order of the hand, since vectors compare element by element.
        std::vector<TKarte> legal;
    } cases[] = {
        {"the two of clubs must lead", HandOf({heart, two, K(rkKing, suSpades)}), {}, true, {two}},
        {"no heart leads before hearts are broken", HandOf({heart, queen}), {}, false, {queen}},
        {"a broken heart may lead", HandOf({heart, queen}), {}, true, {heart, queen}},
        {"a hand of hearts alone leads a heart",
         HandOf({heart, K(rkTwo, suHearts)}),
         {},
         false,
         {heart, K(rkTwo, suHearts)}},
        {"the led suit must be followed",
         HandOf({heart, K(rkTen, suClubs), K(rkKing, suClubs)}),
         K(rkSix, suClubs),
         false,
         {K(rkTen, suClubs), K(rkKing, suClubs)}},
        {"void in the led suit: any card", HandOf({heart, queen}), K(rkSix, suClubs), false, {heart, queen}},
    };
    // The last argument marks the first trick. It is false here, which keeps the first trick's ban
    // on points out of these cases.
    for (const auto& c : cases)
        EXPECT_EQ(Plain(hearts::LegalCards(c.hand, c.led, c.broken, false)), c.legal) << c.name;
}

TEST_F(HeartsRules, TheFirstTrickTakesNoPointsWhileAnotherCardCanBePlayed) {
    const TKarte two = K(rkTwo, suClubs), queen = K(rkQueen, suSpades);
    // Two point cards and the diamonds from the two to the queen, with no club to follow the led
    // two.
    const THand voidInClubs = Full({K(rkAce, suHearts), queen}, suDiamonds);
    const std::vector<TKarte> legal = Plain(hearts::LegalCards(voidInClubs, two, false, true));
    // Thirteen cards less the ace of hearts and the queen of spades. The assertion ends the test
    // on failure, because the loop below would pass on an empty list without checking anything.
    ASSERT_EQ(legal.size(), 11u);
    for (TKarte c : legal)
        EXPECT_EQ(c.suit, suDiamonds) << "neither a heart nor the queen of spades";
    // Later in the round the same hand may throw its points.
    EXPECT_EQ(hearts::LegalCards(voidInClubs, two, false, false).anz, 13);
    // A hand of nothing but points plays any of them.
    EXPECT_EQ(hearts::LegalCards(Full({queen}, suHearts), two, false, true).anz, 13);
}

TEST_F(HeartsRules, AnyHeartBreaksHeartsButTheQueenOfSpadesDoesNot) {
    EXPECT_TRUE(hearts::BreaksHearts(K(rkTwo, suHearts)));
    // The queen of spades costs points, yet only the suit counts here.
    EXPECT_FALSE(hearts::BreaksHearts(K(rkQueen, suSpades)));
}

TEST_F(HeartsRules, APlayFollowsSuitOnlyWhenTheHandCouldNot) {
    // The hand is taken as it was before the play, with the played card still in it. It holds one
    // club and no spade, so the same ace of hearts is refused on a club and accepted on a spade.
    const THand hand = HandOf({K(rkAce, suHearts), K(rkTen, suClubs)});
    EXPECT_TRUE(hearts::Follows(K(rkTen, suClubs), K(rkSix, suClubs), hand));
    EXPECT_FALSE(hearts::Follows(K(rkAce, suHearts), K(rkSix, suClubs), hand)) << "it held a club";
    EXPECT_TRUE(hearts::Follows(K(rkAce, suHearts), K(rkSix, suSpades), hand)) << "void in spades";
    EXPECT_TRUE(hearts::Follows(K(rkAce, suHearts), TKarte{}, hand)) << "nothing led";
}

TEST_F(HeartsRules, TheHighestCardOfTheLedSuitTakesTheTrick) {
    const struct {
        const char* name;
        THand trick;
        // Seats start at 1, so 0 can stand for no winner.
        int winner;
    } cases[] = {
        {"the highest of the led suit",
         Trick({K(rkTen, suClubs), K(rkAce, suHearts), K(rkKing, suClubs), K(rkNine, suClubs)}), 3},
        {"another suit never wins",
         Trick({K(rkTwo, suClubs), K(rkAce, suSpades), K(rkAce, suHearts), K(rkAce, suDiamonds)}), 1},
        {"the ten ranks above the nine", Trick({K(rkNine, suSpades), K(rkTen, suSpades)}), 2},
        {"and below the jack", Trick({K(rkJack, suSpades), K(rkTen, suSpades)}), 1},
        {"the two is the lowest", Trick({K(rkTwo, suDiamonds), K(rkThree, suDiamonds), K(rkSix, suDiamonds)}), 3},
        {"the ace is the highest", Trick({K(rkKing, suHearts), K(rkAce, suHearts)}), 2},
        {"an empty trick has no winner", THand{}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hearts::TrickWinner(c.trick), c.winner) << c.name;
}

TEST_F(HeartsRules, EveryHeartCostsOneAndTheQueenOfSpadesThirteen) {
    EXPECT_EQ(hearts::CardPoints(K(rkTwo, suHearts)), 1);
    EXPECT_EQ(hearts::CardPoints(K(rkAce, suHearts)), 1);
    EXPECT_EQ(hearts::CardPoints(K(rkQueen, suSpades)), 13);
    EXPECT_EQ(hearts::CardPoints(K(rkQueen, suClubs)), 0);
    EXPECT_EQ(hearts::CardPoints(K(rkKing, suSpades)), 0);
    THand all;
    // The rank constants do not run in natural order: the seven comes before the ace and the six
    // after it, so counting from the seven to the six takes in the low cards too. Thirteen hearts
    // at 1 and the queen of spades at 13 make 26.
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = rkSeven; rank <= rkSix; ++rank)
            handaddk(all, K(rank, suit));
    EXPECT_EQ(hearts::HandPoints(all), hearts::kAllPoints);
}

TEST_F(HeartsRules, TheTwoOfClubsHolderLeadsTheRound) {
    // Indexed by seat from 1, so entry 0 is unused. Seats 2 and 4 keep empty hands, which the
    // search has to pass over.
    THand hands[hearts::kSeats + 1];
    hands[1] = HandOf({K(rkAce, suClubs)});
    hands[3] = HandOf({K(rkThree, suClubs), K(rkTwo, suClubs)});
    EXPECT_EQ(hearts::FirstLeader(hands), 3);
    // Now no hand holds the two of clubs. The two of another suit does not count, and 0 says there
    // is no leader.
    hands[3] = HandOf({K(rkTwo, suSpades)});
    EXPECT_EQ(hearts::FirstLeader(hands), 0);
}

TEST_F(HeartsRules, ThePassGoesLeftRightAcrossAndPausesEveryFourthRound) {
    const struct {
        // Counted from 0, so the fourth and eighth rounds are 3 and 7, and round 4 passes as round
        // 0 does.
        int round;
        int receiverOfSeat1, receiverOfSeat4;  // 0: no passing
    } cases[] = {{0, 2, 1}, {1, 4, 3}, {2, 3, 2}, {3, 0, 0}, {4, 2, 1}, {7, 0, 0}};
    for (const auto& c : cases) {
        const int d = hearts::PassDirection(c.round);
        // Direction 0 stands for a round without passing, and no receiver is asked for then.
        if (c.receiverOfSeat1 == 0) {
            EXPECT_EQ(d, 0) << "round " << c.round;
            continue;
        }
        EXPECT_EQ(hearts::PassReceiver(1, d), c.receiverOfSeat1) << "round " << c.round;
        // Seat 4 covers the step past the last seat: in round 0 it passes to seat 1.
        EXPECT_EQ(hearts::PassReceiver(4, d), c.receiverOfSeat4) << "round " << c.round;
    }
}

TEST_F(HeartsRules, TheRoundScoreWithDurchmarschAndSonne) {
    hearts::TTaken plain;
    // Entry 0 is unused. The cards add up to 52 and the points to 26, a whole round, and seat 4
    // has taken eight cards that cost nothing.
    const int cards[5] = {0, 20, 12, 12, 8}, points[5] = {0, 13, 5, 8, 0};
    for (int s = 1; s <= 4; ++s) {
        plain.cards[s] = cards[s];
        plain.points[s] = points[s];
    }
    // The option is on, but no seat has all the points, so it changes nothing.
    for (int s = 1; s <= 4; ++s)
        EXPECT_EQ(hearts::RoundScore(plain, true, s), points[s]) << "each seat its own points, seat " << s;
    EXPECT_EQ(hearts::SonneSeat(plain, true), 0);
    EXPECT_EQ(hearts::DurchmarschSeat(plain, true), 0);

    hearts::TTaken march;  // every point, not every card
    march.cards[2] = 40;
    march.points[2] = 26;
    // Seat 1 gets the twelve cards without points, which keeps seat 2 from a Sonne. Counts that
    // are not set are expected to start at zero.
    march.cards[1] = 12;
    EXPECT_EQ(hearts::DurchmarschSeat(march, true), 2);
    const int marchScores[5] = {0, 26, 0, 26, 26};
    for (int s = 1; s <= 4; ++s)
        EXPECT_EQ(hearts::RoundScore(march, true, s), marchScores[s]) << "Durchmarsch, seat " << s;

    hearts::TTaken sun;  // every card
    sun.cards[4] = 52;
    sun.points[4] = 26;
    EXPECT_EQ(hearts::SonneSeat(sun, true), 4);
    EXPECT_EQ(hearts::DurchmarschSeat(sun, true), 0) << "a Sonne is no Durchmarsch";
    // Twice the price of a Durchmarsch: 52 for each other seat and 0 for seat 4.
    const int sunScores[5] = {0, 52, 52, 52, 0};
    for (int s = 1; s <= 4; ++s)
        EXPECT_EQ(hearts::RoundScore(sun, true, s), sunScores[s]) << "Sonne, seat " << s;
    // Without the option every card taken is a Durchmarsch.
    EXPECT_EQ(hearts::SonneSeat(sun, false), 0);
    // With the option off the same tally counts as a Durchmarsch, so seat 1 pays 26 instead of 52.
    EXPECT_EQ(hearts::DurchmarschSeat(sun, false), 4);
    EXPECT_EQ(hearts::RoundScore(sun, false, 1), 26);
    EXPECT_EQ(hearts::RoundScore(sun, false, 4), 0);
}
