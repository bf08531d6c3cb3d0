// The pile record of the card table as far as the card tools of the core need it: the card
// slots with their card words, the count, the pile number and the pile's compact hand. The
// card-table engine adds its placement, anchor and animation fields to these two records; the
// core reads and writes only the fields declared here.
#ifndef ZZ_CORE_PILE_H
#define ZZ_CORE_PILE_H

#include <cstdint>

#include "core/cards.h"

constexpr int kPileSlots = 166;

struct TCardSlot {
    TKarte karte;            // rank 0 and suit 0: a card whose face is hidden
    int32_t kartenid = 0;    // identity of the card while a hand is re-sorted
    int32_t gruppe = 0;      // meld group of a card on the meld pile
    int32_t gruppenpos = 0;  // its position within the group
};

struct TPileInfo {
    int32_t nummer = 0;  // the pile number as of the last handsyncfromcards
};

struct TSpieler {
    TCardSlot karten[kPileSlots];  // slot i is karten[i - 1]
    int32_t anzahl = 0;
    int32_t nummer = 0;
    THand hand;
    TPileInfo info;

    // 1-based checked access (ERangeError outside 1..166).
    TCardSlot& slot(int i);
    const TCardSlot& slot(int i) const;
};

// Rebuilds the compact hand from the slots, numbering each card by its slot.
void handsyncfromcards(TSpieler& pile);
// Writes the compact hand back into the slots (card words with their `hi`) and the count.
void handsynctocards(TSpieler& pile);

#endif
