// Building the stock of a new game: shoes of one or more decks and the shuffled 52-card deck.
#ifndef ZZ_CORE_DECK_H
#define ZZ_CORE_DECK_H

#include "core/pile.h"

// Fills the stock's slots with `decks` 52-card decks (each deck rank by rank, each rank suit by
// suit); only rank and suit are written and the count is left to the caller. Returns the number
// of cards; decks that would not fit into the pile are dropped and reported.
int BuildShoe52(TSpieler& stock, int decks);
// The same with 32-card decks (ranks seven to ace).
int BuildShoe32(TSpieler& stock, int decks);
void ShuffleStock(TSpieler& stock);
// Puts a shuffled 52-card deck into the stock (War, Go Fish, Old Maid, Hearts).
void BuildDeck52(TSpieler& stock);

#endif
