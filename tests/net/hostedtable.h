// A network Zurizud table in the real main form at 1280 x 720, mid-game: this machine hosts seat 1,
// seats 2 and 3 are guests and seat 4 a computer, under the names the test gives.
#ifndef ZZ_TESTS_NET_HOSTEDTABLE_H
#define ZZ_TESTS_NET_HOSTEDTABLE_H

#include <array>
#include <string>

#include "core/actionpanel.h"
#include "net/netz.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "tests/looks/tablefixture.h"
#include "tests/scene/midgame.h"

// Names are in the program's own encoding, indexed by seat (entry 0 unused).
inline bool OpenHostedMidGameTable(Tglapp& app, const std::array<std::string, 5>& names) {
    app.aspectMode = 4;  // the wide screen's layout
    if (!OpenZurizudTable(app, 1280, 720, 4))
        return false;
    SetupMidGameTable();
    ctlui::ShowDialog(ShellDialogIds().tableDialog);
    TNetz& n = *Netz();
    n.isHost = true;
    n.gameStarted = true;
    n.ownSeat = 1;
    for (int seat = 1; seat <= 4; ++seat) {
        n.slots[seat].state = seat == 1 ? nsHost : seat == 4 ? nsComputer : nsClient;
        n.slots[seat].name = names[seat];
    }
    return true;
}

// Undoes OpenHostedMidGameTable: the network's seats and their chat counts, and the table.
inline void CloseHostedMidGameTable() {
    TNetz& n = *Netz();
    n.isHost = n.gameStarted = false;
    n.ResetSlots();
    for (int seat = 1; seat <= kNetSeats; ++seat)
        n.slots[seat].chatCount = 0;
    CloseZurizudTable();
}

#endif
