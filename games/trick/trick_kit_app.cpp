/*
 * Links the kit to the table and the options dialog: DealFrom makes the callback that DealAtOnce
 * and DealPacket call, and the OptionTicked taking a name ends in the one taking an element.
 */
#include "games/trick/trick_kit_app.h"

#include "core/gamedialogs.h"
#include "framework/qlxapp.h"
#include "table/glu.h"

namespace trick {

TDealCards DealFrom(int stock) {
    return [stock](int seat, int cards, int below, float delay) { sortinto(seat, cards, below, delay, stock, 0); };
}

bool OptionTicked(const TQLXApplication& app, int d, int element) {
    return element > 0 && app.GetChecked(d, element);
}

bool OptionTicked(const TQLXApplication& app, const TGameDialogIds& ids, const char* name) {
    return OptionTicked(app, ids.optionsDialog, ids.Control(name));
}

}  // namespace trick
