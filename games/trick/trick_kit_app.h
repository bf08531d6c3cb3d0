// The trick-game kit's part that needs the table and the application: dealing from a stock pile
// with the table's flights, and reading a game's options dialog.
#ifndef ZZ_GAMES_TRICK_TRICK_KIT_APP_H
#define ZZ_GAMES_TRICK_TRICK_KIT_APP_H

#include "games/trick/trick_kit.h"

class TQLXApplication;

namespace trick {

// Deals from the pile `stock` to the seats, each packet sorted into its hand in a flight.
TDealCards DealFrom(int stock);

// --- The options dialog: its elements found by their captions (UTF-8 here) -----------------------
// The element of dialog `d` with this caption; 0 when there is none.
int OptionElement(const TQLXApplication& app, int d, const char* caption);
// Whether the element is a ticked box; false for no element (0 or less).
bool OptionTicked(const TQLXApplication& app, int d, int element);
// Whether the box with this caption is ticked; false when there is none.
bool OptionChecked(const TQLXApplication& app, int d, const char* caption);
// The list that follows the label with this caption; 0 when there is no such label.
int OptionListAfter(const TQLXApplication& app, int d, const char* label);

}  // namespace trick

#endif
