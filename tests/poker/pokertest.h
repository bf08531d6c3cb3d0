// Cards for the poker tests written as "Ah Kd Tc 2s": rank 2..9, T, J, Q, K, A and suit c, s, h, d.
#ifndef ZZ_TESTS_POKER_POKERTEST_H
#define ZZ_TESTS_POKER_POKERTEST_H

#include <sstream>
#include <stdexcept>
#include <string>

#include "core/cards.h"
#include "core/pile.h"
#include "games/casino/poker_eval.h"
#include "table/glu.h"

namespace pokertest {

inline TKarte Card(const std::string& text) {
    static const std::string ranks = "23456789TJQKA";
    static const int codes[13] = {rkTwo,  rkThree, rkFour, rkFive,  rkSix,  rkSeven, rkEight,
                                  rkNine, rkTen,   rkJack, rkQueen, rkKing, rkAce};
    static const std::string suits = "cshd";  // suit codes 1..4
    const size_t r = ranks.find(text.at(0)), s = suits.find(text.at(1));
    if (text.size() != 2 || r == std::string::npos || s == std::string::npos)
        throw std::invalid_argument("card " + text);
    return makek(codes[r], static_cast<int>(s) + 1);
}

inline THand64 Hand(const std::string& text) {
    THand64 h;
    std::istringstream in(text);
    std::string word;
    while (in >> word)
        h.cards[h.anz++] = Card(word);
    return h;
}

inline TPokerHandResult Eval(const std::string& text, bool bestFive = false) {
    TPokerHandResult r;
    EvaluatePokerHand(Hand(text), bestFive, r);
    return r;
}

// The 52 cards, suit by suit.
inline TKarte DeckCard(int i) {
    static const int codes[13] = {rkTwo,  rkThree, rkFour, rkFive,  rkSix,  rkSeven, rkEight,
                                  rkNine, rkTen,   rkJack, rkQueen, rkKing, rkAce};
    return makek(codes[i % 13], i / 13 + 1);
}

// Lays the cards into the table pile's card slots and brings its hand record up to date.
inline void SetPile(int pile, const std::string& cards) {
    TSpieler& p = spi(pile);
    const THand64 h = Hand(cards);
    p.anzahl = h.anz;
    for (int i = 0; i < h.anz; ++i)
        p.slot(i + 1).karte = h.cards[i];
    handsyncfromcards(p);
}

}  // namespace pokertest

#endif
