// The self-play checks' look at the card table: a pile's cards as a player sees them, and a card
// written for a fault's message.
#ifndef ZZ_TOOLS_SELFPLAY_CARDS_H
#define ZZ_TOOLS_SELFPLAY_CARDS_H

#include <string>
#include <vector>

#include "core/cards.h"
#include "table/glu.h"

namespace selfplaycards {

// How many cards pile `pile` holds.
inline int Count(int pile) {
    return TablePile(pile).anzahl;
}
// The card at place i (from 1) of pile `pile`.
inline TKarte Card(int pile, int i) {
    return TablePile(pile).slot(i).karte;
}
// A seat's hand, in the order it is held.
inline std::vector<TKarte> Hand(int seat) {
    std::vector<TKarte> h;
    for (int i = 1; i <= Count(seat); ++i)
        h.push_back(Card(seat, i));
    return h;
}
inline bool Same(TKarte a, TKarte b) {
    return a.rank == b.rank && a.suit == b.suit;
}
inline bool Holds(const std::vector<TKarte>& hand, TKarte c) {
    for (TKarte k : hand)
        if (Same(k, c))
            return true;
    return false;
}
// Augen of the 32- and 24-card games: Unter (jack) 2, Ober (queen) 3, König 4, Zehn 10, Sau (ace) 11,
// the others nothing.
inline int Augen(TKarte c) {
    static const int kByRank[9] = {0, 0, 0, 0, 2, 3, 4, 10, 11};
    return c.rank <= 8 ? kByRank[c.rank] : 0;
}
// "rank/suit", for a fault's message.
inline std::string Text(TKarte c) {
    return std::to_string(c.rank) + "/" + std::to_string(c.suit);
}

}  // namespace selfplaycards

#endif
