// The casino games' options dialogs: their controls are found by the names the shell gives them
// as it builds the dialogs (`TGameDialogIds::Control`).
#ifndef ZZ_GAMES_CASINO_CASINODIALOG_H
#define ZZ_GAMES_CASINO_CASINODIALOG_H

#include "core/gamedialogs.h"
#include "framework/qlxapp.h"

namespace casino {

// The entry (from 1) the named list of dialog `d` shows; 0 when there is none. A spinner list's
// top index is the shown entry's number itself (a click steps it through 1 .. the entry count).
inline int Entry(const TGameDialogIds& ids, int d, const char* name) {
    const int l = ids.Control(name);
    return l > 0 ? QLXApp()->GetTopIndex(d, l) : 0;
}
// Shows the entry (from 1) of the named list.
inline void SetEntry(const TGameDialogIds& ids, int d, const char* name, int entry) {
    if (const int l = ids.Control(name); l > 0 && entry >= 1)
        QLXApp()->SetTopIndex(d, l, entry);
}
// Whether the named box is ticked; false when there is none.
inline bool Checked(const TGameDialogIds& ids, int d, const char* name) {
    const int e = ids.Control(name);
    return e > 0 && QLXApp()->GetChecked(d, e);
}

}  // namespace casino

#endif
