// Old Maid's rule book, headless: the deck and its old maid, pairs with and without the colour
// rule, the deal, whom a card is drawn from, and the loser.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "games/family/oldmaid_rulebook.h"
#include "tests/rules/headless.h"

using OldMaidRules = THeadlessRules;

namespace {
// Builds the 52 cards without jokers that DeckFrom starts from. The rank loop relies on the rank
// constants running from the seven up to the six.
THand FullDeck() {
    THand h;
    for (int suit = suClubs; suit <= suDiamonds; ++suit)
        for (int rank = rkSeven; rank <= rkSix; ++rank)
            handaddk(h, K(rank, suit));
    return h;
}
// Builds a table from card counts alone, listed from seat 1 on. The index starts at 1 because the
// rule book numbers seats that way and uses 0 for no seat.
oldmaid::TOldMaidSeats Seats(int players, int onTurn, std::initializer_list<int> cards, bool reversed = false) {
    oldmaid::TOldMaidSeats t;
    t.players = players;
    t.onTurn = onTurn;
    t.reversed = reversed;
    int s = 1;
    for (int c : cards)
        t.cards[s++] = c;
    return t;
}
}  // namespace

// With the queen of spades as old maid the other three queens go, 52 - 3 = 49. With the joker all
// queens stay and one joker is added, 52 + 1 = 53.
TEST_F(OldMaidRules, TheDeckKeepsOneOldMaid) {
    for (int card : {oldmaid::kQueenOfSpades, oldmaid::kJoker}) {
        const THand deck = oldmaid::DeckFrom(FullDeck(), card);
        EXPECT_EQ(deck.anz, card == oldmaid::kJoker ? 53 : 49);
        EXPECT_EQ(handcountrank(deck, rkQueen), card == oldmaid::kJoker ? 4 : 1);
        EXPECT_EQ(handcountrank(deck, rkJoker), card == oldmaid::kJoker ? 1 : 0);
        // Exactly one card may count as old maid under the chosen option; a second would leave the
        // round without a single loser.
        int oldMaids = 0;
        for (int i = 1; i <= deck.anz; ++i)
            oldMaids += oldmaid::IsOldMaid(deck.k(i), card) ? 1 : 0;
        EXPECT_EQ(oldMaids, 1) << "option " << card;
    }
    EXPECT_TRUE(handhask(oldmaid::DeckFrom(FullDeck(), oldmaid::kQueenOfSpades), K(rkQueen, suSpades)));
    // Under the joker option the queen of spades is an ordinary card that can be paired.
    EXPECT_FALSE(oldmaid::IsOldMaid(K(rkQueen, suSpades), oldmaid::kJoker));
}

// Clubs and spades are one colour, hearts and diamonds the other. Without the colour rule equal
// rank is enough. Jokers never pair, even with the rule off.
TEST_F(OldMaidRules, APairIsTwoCardsOfARankAndWithTheColourRuleOfOneColour) {
    const struct {
        TKarte a, b;
        bool colourRule, pair;
    } cases[] = {
        {K(rkKing, suClubs), K(rkKing, suHearts), false, true},
        {K(rkKing, suClubs), K(rkKing, suHearts), true, false},
        {K(rkKing, suClubs), K(rkKing, suSpades), true, true},
        {K(rkKing, suHearts), K(rkKing, suDiamonds), true, true},
        {K(rkKing, suClubs), K(rkQueen, suClubs), false, false},
        {K(rkJoker, suClubs), K(rkJoker, suSpades), false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(oldmaid::MakesPair(c.a, c.b, c.colourRule), c.pair)
            << int(c.a.rank) << "/" << int(c.a.suit) << " " << int(c.b.rank) << "/" << int(c.b.suit);
}

// FindPair returns the rank and fills the pair with the two cards, whose hi is their place in the
// hand, counted from 1.
TEST_F(OldMaidRules, TheFirstPairOfTheHandIsFoundWithItsPlaces) {
    const THand hand = HandOf({K(rkSeven, suClubs), K(rkKing, suHearts), K(rkSeven, suDiamonds), K(rkKing, suDiamonds),
                               K(rkSeven, suSpades)});
    THand pair;
    // Three sevens lie at places 1, 3 and 5. The pair takes the first two and leaves the third.
    EXPECT_EQ(oldmaid::FindPair(hand, false, pair), rkSeven);
    ASSERT_EQ(pair.anz, 2);
    EXPECT_EQ(pair.k(1).hi, 1);
    EXPECT_EQ(pair.k(2).hi, 3);
    // With the colour rule the sevens pair black with black.
    EXPECT_EQ(oldmaid::FindPair(hand, true, pair), rkSeven);
    // The search goes by the earliest card that has a partner, not by the pair that is complete
    // first. The red kings at 2 and 4 are complete before the black seven at 5, yet the sevens win
    // because one of them lies at place 1.
    ASSERT_EQ(pair.anz, 2);
    EXPECT_EQ(pair.k(1).hi, 1);
    EXPECT_EQ(pair.k(2).hi, 5);
    // A black and a red seven are no pair there: the red kings are.
    const THand mixed =
        HandOf({K(rkSeven, suClubs), K(rkSeven, suDiamonds), K(rkKing, suHearts), K(rkKing, suDiamonds)});
    EXPECT_EQ(oldmaid::FindPair(mixed, true, pair), rkKing);
    EXPECT_EQ(pair.k(1).hi, 3);
    EXPECT_EQ(pair.k(2).hi, 4);
    // No pair at all: nothing found and nothing left in the pair.
    const THand single = HandOf({K(rkSeven, suClubs), K(rkKing, suHearts), K(rkJoker, suClubs), K(rkJoker, suSpades)});
    // The pair still holds the kings of the last call, so a search without success has to empty
    // it. The two jokers do not count as a pair.
    EXPECT_EQ(oldmaid::FindPair(single, false, pair), 0);
    EXPECT_EQ(pair.anz, 0);
}

// Every deal here leaves a remainder of one, which goes to seat 1: 49 cards for three seats are 16
// each and one over, so 17, 16, 16.
TEST_F(OldMaidRules, TheWholeDeckIsDealtTheFirstSeatsGetTheRest) {
    const struct {
        int players, deck;
        std::vector<int> hands;
    } cases[] = {{3, 49, {17, 16, 16}}, {2, 53, {27, 26}}, {6, 49, {9, 8, 8, 8, 8, 8}}, {4, 53, {14, 13, 13, 13}}};
    for (const auto& c : cases)
        for (int s = 1; s <= c.players; ++s)
            EXPECT_EQ(oldmaid::CardsFor(s, c.players, c.deck), c.hands[s - 1]) << c.players << " seats, seat " << s;
}

// The search walks back from the seat on turn, wraps from seat 1 to the last seat and skips empty
// hands. When the turns are reversed it walks the other way.
TEST_F(OldMaidRules, TheCardComesFromTheNearestSeatToTheRightThatHoldsCards) {
    EXPECT_EQ(oldmaid::DrawSource(Seats(4, 1, {5, 5, 5, 5})), 4);
    EXPECT_EQ(oldmaid::DrawSource(Seats(4, 1, {5, 5, 5, 0})), 3);
    EXPECT_EQ(oldmaid::DrawSource(Seats(4, 3, {5, 5, 5, 5})), 2);
    EXPECT_EQ(oldmaid::DrawSource(Seats(4, 1, {5, 5, 5, 5}, true)), 2) << "turns against the seat order";
    // Seat 1 still holds a card but cannot draw from itself, so the answer is 0.
    EXPECT_EQ(oldmaid::DrawSource(Seats(4, 1, {1, 0, 0, 0})), 0) << "nobody left to draw from";
}

TEST_F(OldMaidRules, ADrawIsAllowedOnlyFromTheRuleSeatAndWithinItsHand) {
    // Seat 1 is on turn and seat 4 holds two cards, so under the neighbour rule only positions 1
    // and 2 of seat 4 may be drawn.
    const oldmaid::TOldMaidSeats t = Seats(4, 1, {5, 3, 0, 2});
    const struct {
        bool anySeat;
        int seat, position;
        bool allowed;
    } cases[] = {
        {false, 4, 1, true},  {false, 4, 2, true},  {false, 4, 3, false}, {false, 4, 0, false},
        {false, 2, 1, false}, {true, 2, 3, true},   {true, 4, 2, true},   {true, 3, 1, false},
        {true, 1, 1, false},  {true, 7, 1, false},  {true, 0, 1, false},
    };
    // Drawing from any seat lifts only the neighbour rule. The seat's own hand, an empty hand,
    // seats outside the table and positions past the hand stay refused.
    for (const auto& c : cases)
        EXPECT_EQ(oldmaid::DrawAllowed(t, c.anySeat, c.seat, c.position), c.allowed)
            << (c.anySeat ? "any seat" : "neighbour") << ", seat " << c.seat << " card " << c.position;
}

// A seat has lost only when one single card is left at the whole table. With two cards left the
// round goes on, and with none there is no loser, so both give 0.
TEST_F(OldMaidRules, TheSeatLeftWithTheLastCardLosesAPoint) {
    EXPECT_EQ(oldmaid::LastCardSeat(Seats(3, 1, {0, 1, 0})), 2);
    EXPECT_EQ(oldmaid::LastCardSeat(Seats(3, 1, {0, 1, 1})), 0) << "two cards left";
    EXPECT_EQ(oldmaid::LastCardSeat(Seats(3, 1, {0, 0, 0})), 0);
    EXPECT_EQ(oldmaid::RoundPoints(1), -1);
    EXPECT_EQ(oldmaid::RoundPoints(0), 0);
}

// The suit outweighs the rank: the seven of clubs sorts above the six of spades, and hearts stand
// above diamonds. Only within a suit does the rank decide, as with the king and queen of hearts.
TEST_F(OldMaidRules, HandsSortBySuitThenRank) {
    EXPECT_GT(oldmaid::SortValue(K(rkSeven, suClubs)), oldmaid::SortValue(K(rkSix, suSpades)));
    EXPECT_GT(oldmaid::SortValue(K(rkSeven, suHearts)), oldmaid::SortValue(K(rkSix, suDiamonds)));
    EXPECT_GT(oldmaid::SortValue(K(rkKing, suHearts)), oldmaid::SortValue(K(rkQueen, suHearts)));
}
