/*
 * Lays out cards in a stock pile. The shoe builders only write rank and suit and return the number
 * of cards, so the caller sets the count and shuffles. BuildDeck52 does the whole job: it fills 64
 * slots, builds the 52 cards as a hand, transfers them and shuffles last.
 */
#include "core/deck.h"

#include "core/cardsort.h"

namespace {
int BuildShoe(TSpieler& stock, int decks, int ranks) {
    const int deckSize = ranks * 4;
    // Whole decks only: the division drops the remainder, so the loops below cannot run past the
    // pile.
    const int fitting = kPileSlots / deckSize;
    if (decks > fitting) {
        CardToolMessage(HandOverflowText());
        decks = fitting;
    }
    int n = 0;
    for (int d = 0; d < decks; ++d)
        for (int r = 1; r <= ranks; ++r)
            for (int s = 1; s <= 4; ++s) {
                TKarte& k = stock.karten[n++].karte;
                k.rank = static_cast<uint8_t>(r);
                k.suit = static_cast<uint8_t>(s);
            }
    return n;
}
}  // namespace

int BuildShoe52(TSpieler& stock, int decks) {
    return BuildShoe(stock, decks, 13);
}

int BuildShoe32(TSpieler& stock, int decks) {
    return BuildShoe(stock, decks, 8);
}

void ShuffleStock(TSpieler& stock) {
    ShuffleDeck(stock);
}

void BuildDeck52(TSpieler& stock) {
    // The slots are first laid out as two 32-card sets, as the stock of the other games is.
    for (int set = 0; set < 2; ++set)
        for (int r = 1; r <= 8; ++r)
            for (int s = 1; s <= 4; ++s) {
                // The index runs from 1 to 64 without gaps: set 1, rank 8, suit 4 gives 28 + 4 +
                // 32 = 64.
                TKarte& k = stock.slot((r - 1) * 4 + s + 32 * set).karte;
                k.rank = static_cast<uint8_t>(r);
                k.suit = static_cast<uint8_t>(s);
            }
    stock.anzahl = 64;
    static const int kTwoToAce[13] = {rkTwo,  rkThree, rkFour, rkFive,  rkSix,  rkSeven, rkEight,
                                      rkNine, rkTen,   rkJack, rkQueen, rkKing, rkAce};
    THand64 deck;
    for (int s = 1; s <= 4; ++s)
        for (int r : kTwoToAce)
            handaddk64(deck, makek(r, s));
    handfrom64(deck, stock.hand);
    handsynctocards(stock);
    ShuffleDeck(stock);
}
