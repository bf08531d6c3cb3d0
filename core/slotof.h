// A game's record in one of the tables of slots the games fill (its entries, its table's hooks,
// its flights and moves, its results), or an empty record for a number that names no game: the
// menu's "no game" (18) and the numbers of an unset or a damaged record.
#ifndef ZZ_CORE_SLOTOF_H
#define ZZ_CORE_SLOTOF_H

#include "framework/gametypes.h"

template <typename Slot, Slot& (*Lookup)(int)>
const Slot& SlotOrEmpty(int gameType) {
    static const Slot none;
    return gameType >= 0 && gameType < kGameTypes ? Lookup(gameType) : none;
}

#endif
