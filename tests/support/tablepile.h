// The controller's table piles in the rules tests: emptied, and laid with given cards.
#ifndef ZZ_TESTS_SUPPORT_TABLEPILE_H
#define ZZ_TESTS_SUPPORT_TABLEPILE_H

#include <vector>

#include "core/controller.h"
#include "tests/support/globals.h"

// Every pile record of the controller's own table empty.
inline void ClearPileRecords() {
    for (int p = 1; p <= kPileRecords; ++p)
        TablePile(p) = TSpieler();
}

// The game and the table as a new program has them, on the controller's own pile records (no
// hook in between), every one of them empty: where a game's rules test starts.
inline void ResetRulesTable() {
    ResetGameAndTableState();
    TablePileHook = nullptr;
    ClearPileRecords();
}

// Pile `pile` laid with the cards alone, the first at slot 1.
inline void SetPile(int pile, const std::vector<TKarte>& cards) {
    TSpieler& p = TablePile(pile);
    p = TSpieler();
    p.anzahl = static_cast<int>(cards.size());
    for (int i = 1; i <= p.anzahl; ++i)
        p.slot(i).karte = cards[static_cast<size_t>(i - 1)];
}

#endif
