#include "core/gamedialogs.h"

namespace {
PArray<TGameDialogIds, 0, 18>& Table() {
    static PArray<TGameDialogIds, 0, 18> table;
    return table;
}
PArray<int32_t, 0, 18>& MenuButtons() {
    static PArray<int32_t, 0, 18> buttons;
    return buttons;
}
}  // namespace

TGameDialogIds& GameDialogs(int gameType) {
    return Table()[gameType];
}

int32_t& GameMenuButton(int gameType) {
    return MenuButtons()[gameType];
}

void ClearGameDialogs() {
    Table() = PArray<TGameDialogIds, 0, 18>();
    MenuButtons() = PArray<int32_t, 0, 18>();
}
