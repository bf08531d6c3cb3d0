// What the rule books of the German trick games (Skat, Schafkopf, Doppelkopf, Schnapsen and
// Sechsundsechzig) share: the card points, "Augen" (eyes), of the French and German decks alike,
// and the card order of a game as Schafkopf and Doppelkopf keep it.
#ifndef ZZ_GAMES_TRICK_TRICK_RULEBOOK_H
#define ZZ_GAMES_TRICK_TRICK_RULEBOOK_H

#include "core/cards.h"

namespace trick {

// The points of a rank: jack (Unter) 2, queen (Ober) 3, king 4, ten 10, ace 11, every other rank 0.
// Pure.
int CardAugen(int rank);
// The points of every card of the hand together. Pure.
int HandAugen(const THand& hand);

// The card order of one game: each card's place, the strongest the highest (0 for a card outside
// the deck), and which cards are its trumps. Both by [suit - 1][rank - 1]; two copies of a card
// share their place.
struct TCardOrder {
    int32_t place[4][14] = {};
    bool trump[4][14] = {};
};
// A suit 1..4 and a rank 1..14. Pure.
bool OnDeck(TKarte card);
// The card's place in the order; 0 for a card outside the deck. Pure.
int Place(const TCardOrder& order, TKarte card);
// Whether the card is a trump of the order's game. Pure.
bool IsTrump(const TCardOrder& order, TKarte card);
// The trumps of the order, strongest first. Pure.
THand TrumpList(const TCardOrder& order);
// Whether `card` follows `lead`: a trump to a trump, the plain suit to a plain card. Any card
// follows when nothing was led (lead rank 0). Pure.
bool Follows(const TCardOrder& order, TKarte card, TKarte lead);

}  // namespace trick

#endif
