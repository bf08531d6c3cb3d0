/*
 * Keeps one table of dialog ids and one of menu buttons, both indexed by game type and handed out
 * by reference, so callers write straight into them.
 */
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

int32_t TGameDialogIds::Control(std::string_view name) const {
    for (const auto& [named, element] : controls)
        if (named == name)
            return element;
    return 0;
}

int32_t NameOptionControl(int gameType, std::string_view name, int32_t element) {
    // Names are not checked for duplicates: Control returns the first match, so a second element
    // under the same name stays hidden until the tables are cleared.
    GameDialogs(gameType).controls.emplace_back(std::string(name), element);
    return element;
}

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
