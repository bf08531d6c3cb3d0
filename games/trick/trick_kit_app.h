// The trick-game kit's part that needs the table and the application: dealing from a stock pile
// with the table's flights, and reading a game's options dialog.
#ifndef ZZ_GAMES_TRICK_TRICK_KIT_APP_H
#define ZZ_GAMES_TRICK_TRICK_KIT_APP_H

#include "games/trick/trick_kit.h"

class TQLXApplication;
struct TGameDialogIds;

namespace trick {

// Deals from the pile `stock` to the seats, each packet sorted into its hand in a flight.
TDealCards DealFrom(int stock);

// --- The options dialog: its controls found by the names the shell gave them -------------------
// Whether the element is a ticked box; false for no element (0 or less).
bool OptionTicked(const TQLXApplication& app, int d, int element);
// Whether the box of the game's options dialog named so (`TGameDialogIds::Control`) is ticked;
// false when there is none.
bool OptionTicked(const TQLXApplication& app, const TGameDialogIds& ids, const char* name);

}  // namespace trick

#endif
