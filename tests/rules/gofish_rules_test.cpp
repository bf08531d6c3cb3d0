// Go Fish's rule book, headless: the deal, books, whom a seat may ask for what, the hand-over of
// every card of the rank, a seat out of cards, and the round's end.
#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>

#include "games/family/gofish_rulebook.h"
#include "tests/rules/headless.h"

using GoFishRules = THeadlessRules;

namespace {
gofish::TGoFishSeats Seats(int players, int onTurn, std::initializer_list<int> cards) {
    gofish::TGoFishSeats t;
    t.players = players;
    t.onTurn = onTurn;
    int s = 1;
    for (int c : cards)
        t.cards[s++] = c;
    return t;
}
}  // namespace

TEST_F(GoFishRules, TheDealGivesFiveToNineCardsAndNeverMoreThanTheDeck) {
    const struct {
        int cards, players, dealt;
    } cases[] = {{9, 5, 9}, {9, 6, 8}, {3, 2, 5}, {12, 2, 9}, {7, 4, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(gofish::CardsForPlayers(c.cards, c.players), c.dealt) << c.cards << " for " << c.players;
}

TEST_F(GoFishRules, ABookIsFourCardsOfARankOrTwoWithPairs) {
    EXPECT_EQ(gofish::Books(8, true), 4);
    EXPECT_EQ(gofish::Books(8, false), 2);
    EXPECT_EQ(gofish::Books(7, false), 1) << "a book still on its way counts once whole";
    // Three of a kind with pairs: the first two go, the third stays.
    const THand three = HandOf({K(rkAce, suClubs), K(rkTwo, suClubs), K(rkTwo, suHearts), K(rkTwo, suSpades)});
    THand book;
    EXPECT_EQ(gofish::FindBook(three, gofish::BookSize(true), book), rkTwo);
    ASSERT_EQ(book.anz, 2);
    EXPECT_EQ(book.k(1).hi, 2);
    EXPECT_EQ(book.k(2).hi, 3);
    EXPECT_EQ(gofish::FindBook(three, gofish::BookSize(false), book), 0);
    EXPECT_EQ(book.anz, 0);
    // Four kings spread through the hand, found by the hand's first card of a complete rank.
    const THand spread = HandOf({K(rkSeven, suClubs), K(rkKing, suClubs), K(rkSeven, suHearts), K(rkKing, suHearts),
                                 K(rkKing, suSpades), K(rkSeven, suSpades), K(rkKing, suDiamonds)});
    EXPECT_EQ(gofish::FindBook(spread, 4, book), rkKing);
    ASSERT_EQ(book.anz, 4);
    const int places[] = {2, 4, 5, 7};
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(book.k(k).hi, places[k - 1]);
}

TEST_F(GoFishRules, OnlyAnotherSeatWithCardsMayBeAskedAndOnlyForARankTheAskerHolds) {
    const gofish::TGoFishSeats t = Seats(4, 2, {3, 4, 0, 1});
    const struct {
        int seat;
        bool may;
    } cases[] = {{1, true}, {2, false}, {3, false}, {4, true}, {0, false}, {5, false}, {-1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(gofish::MayAsk(t, c.seat), c.may) << "seat " << c.seat;
    EXPECT_EQ(gofish::NextAskable(t, 1), 4) << "past itself and the empty seat";
    EXPECT_EQ(gofish::NextAskable(t, 4), 1) << "round to seat 1";
    EXPECT_EQ(gofish::NextAskable(t, 0), 1);
    EXPECT_EQ(gofish::NextAskable(Seats(3, 1, {2, 0, 0}), 1), 0) << "nobody to ask";
    const THand hand = HandOf({K(rkNine, suClubs), K(rkAce, suHearts)});
    EXPECT_TRUE(gofish::HoldsRank(hand, rkAce));
    EXPECT_FALSE(gofish::HoldsRank(hand, rkKing));
    EXPECT_FALSE(gofish::HoldsRank(hand, 0));
}

TEST_F(GoFishRules, TheAskedSeatHandsOverEveryCardOfTheRank) {
    THand hand =
        HandOf({K(rkAce, suClubs), K(rkTwo, suClubs), K(rkAce, suHearts), K(rkThree, suSpades), K(rkAce, suSpades)});
    const THand given = gofish::CardsOfRank(hand, rkAce);
    ASSERT_EQ(given.anz, 3);
    const int places[] = {1, 3, 5};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(given.k(k).rank, rkAce);
        EXPECT_EQ(given.k(k).hi, places[k - 1]);
    }
    EXPECT_EQ(gofish::CardsOfRank(hand, rkKing).anz, 0);
    // A computer seat first moves them to its hand's end, the rest keeping its order.
    gofish::RankToEnd(hand, rkAce);
    const TKarte expected[] = {K(rkTwo, suClubs), K(rkThree, suSpades), K(rkAce, suClubs), K(rkAce, suHearts),
                               K(rkAce, suSpades)};
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(ksame(hand.k(i), expected[i - 1])) << "place " << i;
}

TEST_F(GoFishRules, ASeatOutOfCardsFollowsTheOption) {
    const struct {
        bool endFlag;
        int drawCount, stock;
        bool everyHandEmpty;
        bool endRound;
        int draw;
        bool passTurn;
    } cases[] = {
        {true, 0, 20, false, true, 0, false},    // the option ends the round
        {false, 0, 20, true, true, 0, false},    // no draw and no cards anywhere
        {false, 0, 20, false, false, 0, true},   // no draw: the turn passes
        {false, 1, 20, false, false, 1, true},   // one card, and the turn passes
        {false, 7, 20, false, false, 7, false},  // a new hand, and the seat plays on
        {false, 7, 3, false, false, 3, false},   // as far as the stock lasts
        {false, 7, 0, true, false, 0, true},     // an empty stock passes the turn
    };
    for (const auto& c : cases) {
        const gofish::TOutOfCards r = gofish::OutOfCards(c.endFlag, c.drawCount, c.stock, c.everyHandEmpty);
        EXPECT_EQ(r.endRound, c.endRound) << c.drawCount << "/" << c.stock;
        EXPECT_EQ(r.draw, c.draw) << c.drawCount << "/" << c.stock;
        EXPECT_EQ(r.passTurn, c.passTurn) << c.drawCount << "/" << c.stock;
    }
}

TEST_F(GoFishRules, TheRoundEndsWhenTheStockAndEveryHandAreEmpty) {
    EXPECT_TRUE(gofish::RoundOver(Seats(3, 1, {0, 0, 0}), 0));
    EXPECT_FALSE(gofish::RoundOver(Seats(3, 1, {0, 0, 0}), 1));
    EXPECT_FALSE(gofish::RoundOver(Seats(3, 1, {0, 0, 2}), 0));
}

TEST_F(GoFishRules, HandsRunFromTheAceDownToTheTwoSpadesFirst) {
    const int descending[] = {rkAce,  rkKing,  rkQueen, rkJack, rkTen,   rkNine, rkEight,
                              rkSeven, rkSix, rkFive,  rkFour, rkThree, rkTwo};
    for (size_t i = 1; i < std::size(descending); ++i)
        EXPECT_GT(gofish::SortValue(K(descending[i - 1], suClubs)), gofish::SortValue(K(descending[i], suSpades)));
    const int suits[] = {suSpades, suHearts, suDiamonds, suClubs};
    for (size_t i = 1; i < std::size(suits); ++i)
        EXPECT_GT(gofish::SortValue(K(rkNine, suits[i - 1])), gofish::SortValue(K(rkNine, suits[i])));
}
