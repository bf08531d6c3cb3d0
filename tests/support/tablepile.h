// A pile of the controller's table laid with given cards, for the trick games' rules tests.
#ifndef ZZ_TESTS_SUPPORT_TABLEPILE_H
#define ZZ_TESTS_SUPPORT_TABLEPILE_H

#include <vector>

#include "core/controller.h"

inline void SetPile(int pile, const std::vector<TKarte>& cards) {
    TSpieler& p = TablePile(pile);
    p = TSpieler();
    p.anzahl = static_cast<int>(cards.size());
    for (int i = 1; i <= p.anzahl; ++i)
        p.slot(i).karte = cards[static_cast<size_t>(i - 1)];
}

#endif
