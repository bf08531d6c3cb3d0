// The follow rule of Schnapsen's strict play, written from the rules as a player knows them, for
// the checks that judge the game from outside: a higher card of the led suit when the hand holds
// one, else a card of the led suit, else a trump, else any card.
#ifndef ZZ_TESTS_SUPPORT_SNPFOLLOW_H
#define ZZ_TESTS_SUPPORT_SNPFOLLOW_H

#include <vector>

#include "core/cards.h"

inline bool SnpStrictFollowAllowed(TKarte card, TKarte led, const std::vector<TKarte>& hand, int trump) {
    bool higher = false, suit = false, trumps = false;
    for (TKarte k : hand) {
        higher = higher || (k.suit == led.suit && k.rank > led.rank);
        suit = suit || k.suit == led.suit;
        trumps = trumps || k.suit == trump;
    }
    if (higher)
        return card.suit == led.suit && card.rank > led.rank;
    if (suit)
        return card.suit == led.suit;
    if (trumps)
        return card.suit == trump;
    return true;
}

#endif
