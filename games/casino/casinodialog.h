// The casino games' options dialogs: their controls are found by the caption of the label that
// stands before them, as the shell builds them.
#ifndef ZZ_GAMES_CASINO_CASINODIALOG_H
#define ZZ_GAMES_CASINO_CASINODIALOG_H

#include <string>

#include "framework/qlxapp.h"
#include "platform/encoding.h"

namespace casino {

// The list after a label (caption in UTF-8); 0 when there is none.
inline int ListAfter(int d, const char* label) {
    const int l = QLXApp()->ElementByCaption(d, plat::W1252(label));
    return l > 0 ? l + 1 : 0;
}
// The entry (from 1) the list after the label shows; 0 when there is none. A spinner list's top
// index is the shown entry's number itself (a click steps it through 1 .. the entry count).
inline int EntryAfter(int d, const char* label) {
    const int l = ListAfter(d, label);
    return l > 0 ? QLXApp()->GetTopIndex(d, l) : 0;
}
// Shows the entry (from 1) of the list after the label.
inline void SetEntryAfter(int d, const char* label, int entry) {
    if (const int l = ListAfter(d, label); l > 0 && entry >= 1)
        QLXApp()->SetTopIndex(d, l, entry);
}
inline bool Checked(int d, const char* caption) {
    const int e = QLXApp()->ElementByCaption(d, plat::W1252(caption));
    return e > 0 && QLXApp()->GetChecked(d, e);
}

}  // namespace casino

#endif
