/*
 * Tests laying out and shuffling the stock of a card game. BuildShoe32 and BuildShoe52 write whole
 * decks into the slots of a pile and return the number of cards, which the caller must store in
 * anzahl before ShuffleStock; BuildDeck52 lays out, shuffles and sets the counts by itself. The
 * shuffles leave each card's former slot in hi, which the tests use to prove that no card was lost
 * or doubled.
 */
#include "core/deck.h"

#include <gtest/gtest.h>

#include <set>

#include "core/cardsort.h"
#include "framework/qlxrandom.h"
#include "tests/cards/cardtest.h"
#include "tests/support/fakes.h"

namespace {

class Deck : public CardTest {};

TEST_F(Deck, ShoeOfTwoDecks) {
    TSpieler stock;
    stock.slot(1).karte.hi = 77;
    ASSERT_EQ(BuildShoe52(stock, 2), 104);
    // Ranks run outside and suits inside, so rank codes 1 to 8 fill slots 1 to 32 and the two,
    // code 9, starts at 33.
    EXPECT_EQ(stock.slot(33).karte, K(rkTwo, suClubs));
    EXPECT_EQ(stock.slot(1).karte, K(rkSeven, suClubs, 77));  // only rank and suit are written
    int n = 0;
    for (int d = 0; d < 2; ++d)
        for (int r = 1; r <= 13; ++r)
            for (int s = 1; s <= 4; ++s) {
                const TKarte c = stock.slot(++n).karte;
                ASSERT_EQ(c.rank, r) << n;
                ASSERT_EQ(c.suit, s) << n;
            }
    EXPECT_EQ(stock.slot(105).karte, TKarte{});
    EXPECT_EQ(stock.anzahl, 0);  // the caller sets the count
    EXPECT_TRUE(Notices().empty());
}

TEST_F(Deck, ShoeSizes) {
    TSpieler stock;
    EXPECT_EQ(BuildShoe32(stock, 1), 32);
    EXPECT_EQ(stock.slot(32).karte, K(rkAce, suDiamonds));
    EXPECT_EQ(BuildShoe52(stock, 3), 156);
    EXPECT_EQ(BuildShoe52(stock, 0), 0);
    EXPECT_TRUE(Notices().empty());
    // More decks than the pile holds: the decks that do not fit are dropped and reported.
    EXPECT_EQ(BuildShoe52(stock, 4), 156);
    EXPECT_EQ(BuildShoe32(stock, 6), 160);
    EXPECT_EQ(Notices().size(), 2u);
}

TEST_F(Deck, ShuffleStockKeepsTheCards) {
    SeedRandom(8);
    TSpieler stock;
    stock.anzahl = BuildShoe32(stock, 1);
    ShuffleStock(stock);
    EXPECT_EQ(stock.anzahl, 32);
    // Each card carries the slot it came from.
    std::set<int> cards, from;
    for (int i = 1; i <= 32; ++i) {
        // Suits stay below 10, so rank * 10 + suit is different for each card.
        cards.insert(stock.slot(i).karte.rank * 10 + stock.slot(i).karte.suit);
        from.insert(stock.slot(i).karte.hi);
    }
    EXPECT_EQ(cards.size(), 32u);
    EXPECT_EQ(from.size(), 32u);
    // 32 different numbers with 1 as the lowest and 32 as the highest can only be the slots 1 to
    // 32, each once.
    EXPECT_EQ(*from.begin(), 1);
    EXPECT_EQ(*from.rbegin(), 32);
}

TEST_F(Deck, ShuffledDeckOf52) {
    SeedRandom(21);
    TSpieler stock;
    BuildDeck52(stock);
    EXPECT_EQ(stock.anzahl, 52);
    EXPECT_EQ(stock.hand.anz, 52);
    std::set<int> cards, from;
    bool ordered = true;
    for (int i = 1; i <= 52; ++i) {
        const TKarte c = stock.slot(i).karte;
        EXPECT_TRUE(kvalid(c));
        from.insert(c.hi);
        cards.insert(c.rank * 10 + c.suit);
        // One fall in suit from a slot to the next is enough to show that the deck is not grouped
        // by suit.
        if (i > 1 && c.suit < stock.slot(i - 1).karte.suit)
            ordered = false;
    }
    EXPECT_EQ(cards.size(), 52u);
    EXPECT_EQ(from.size(), 52u);
    EXPECT_FALSE(ordered);
    // The slots behind the deck keep the laid-out 32-card pattern.
    EXPECT_EQ(stock.slot(64).karte.rank, rkAce);
    EXPECT_EQ(stock.slot(64).karte.suit, suDiamonds);
}

}  // namespace
