// Cards and hands written out in a test: a card by its rank and suit, a hand by its cards.
#ifndef ZZ_TESTS_SUPPORT_CARDHAND_H
#define ZZ_TESTS_SUPPORT_CARDHAND_H

#include <initializer_list>
#include <vector>

#include "core/cards.h"

inline TKarte K(int rank, int suit) {
    return makek(rank, suit);
}

// A hand holding the cards, added in their order.
inline THand HandOf(std::initializer_list<TKarte> cards) {
    THand h;
    for (TKarte c : cards)
        handaddk(h, c);
    return h;
}
inline THand HandOf(const std::vector<TKarte>& cards) {
    THand h;
    for (TKarte c : cards)
        handaddk(h, c);
    return h;
}

#endif
