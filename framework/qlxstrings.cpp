// The string container and the addressing of an element's entries in it.
#include "framework/qlxapp.h"

bool IsContainerEnd(const std::string& text) {
    // Only the first 20 characters, "_qlx-stringcontainer", are compared; a shorter text never
    // matches.
    return text.compare(0, kInvalidConPointerPrefix, kInvalidConPointer, kInvalidConPointerPrefix) == 0;
}

// Adds n + 1 slots and returns the highest, because EntrySlot counts a block's entries downwards
// from there. A first call with n = 3 raises slotCount from 1 to 5 and returns 4: offsets 0 to 3
// are slots 4 to 1, and slot 0 stays "no text".
int TQLXApplication::ReserveStrings(int n) {
    if (n < 0)
        n = 0;
    scon.slotCount += n + 1;
    scon.changes += 1;
    scon.slots.resize(static_cast<size_t>(scon.slotCount), 0);
    return scon.slotCount - 1;
}

void TQLXApplication::StoreString(const std::string& text, int slot) {
    if (slot < 0 || slot >= scon.slotCount) {
        LogDialogFault("string container: slot " + std::to_string(slot) + " does not exist");
        return;
    }
    // A slot takes a text number at its first write and keeps it; later writes replace the text
    // under that number.
    uint16_t& number = scon.slots[static_cast<size_t>(slot)];
    if (number == 0) {
        // Text numbers are 16 bits wide; the 65536th text has no number to take.
        if (scon.textCount >= 65535) {
            LogDialogFault("string container: no room for a further text");
            return;
        }
        scon.textCount += 1;
        scon.texts.resize(static_cast<size_t>(scon.textCount) + 1);
        number = static_cast<uint16_t>(scon.textCount);
    }
    std::string stored = text.size() > kContainerTextLength ? text.substr(0, kContainerTextLength) : text;
    // Compared after the cut to 255 characters. Storing the same text again leaves the change
    // count alone, so it causes no redraw.
    if (scon.texts[number] != stored) {
        scon.changes += 1;
        scon.texts[number] = std::move(stored);
    }
}

std::string TQLXApplication::FetchString(int slot) const {
    if (slot <= 0 || slot >= scon.slotCount)
        return std::string();
    const uint16_t number = scon.slots[static_cast<size_t>(slot)];
    return number == 0 ? std::string() : scon.texts[number];
}

namespace {
// The slot of an element's entry, or -1 when the entry does not exist.
int EntrySlot(const TQLXElement& el, int entry, int pairOffset, int slotCount) {
    // Paired entries take two offsets each: entry 3 has its first text at offset 6 and its second
    // at 7.
    const int i = el.pairedTexts ? entry * 2 + pairOffset : entry + pairOffset;
    if (el.textBlock < 0 || el.textBlock > slotCount - 1 || entry < 0 || i < 0 || i > el.blockSize)
        return -1;
    const int slot = el.textBlock - i;
    return slot >= 0 ? slot : -1;
}
}  // namespace

// A dialog number from 1000 up asks for the second text of a pair: 1004 is dialog 4 with pair
// offset 1. An entry outside the block gives the end marker, while an existing entry never written
// gives an empty string, so a reading loop can tell the two apart.
std::string TQLXApplication::GetContainerString(int dialog, int element, int entry) const {
    const int d = dialog >= 1000 ? dialog - 1000 : dialog;
    const TQLXElement* el = Element(d, element);
    if (!el)
        return kInvalidConPointer;
    const int slot = EntrySlot(*el, entry, dialog >= 1000 ? 1 : 0, scon.slotCount);
    if (slot < 0)
        return kInvalidConPointer;
    return FetchString(slot);
}

void TQLXApplication::SetContainerString(const std::string& text, int dialog, int element, int entry) {
    const int d = dialog >= 1000 ? dialog - 1000 : dialog;
    const TQLXElement* el = Element(d, element);
    if (!el)
        return;
    const int slot = EntrySlot(*el, entry, dialog >= 1000 ? 1 : 0, scon.slotCount);
    if (slot < 0) {
        ShowError("QLXStringContainer Error: \rOverflow at d" + std::to_string(d) + ".e" + std::to_string(element) +
                  ".i" + std::to_string(el->textBlock));
        return;
    }
    StoreString(text, slot);
}
