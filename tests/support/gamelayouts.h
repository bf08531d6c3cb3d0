// The games' table layouts without the rest of the games: for a case that lays out a game's table
// and stands in for the game's other entries itself.
#ifndef ZZ_TESTS_SUPPORT_GAMELAYOUTS_H
#define ZZ_TESTS_SUPPORT_GAMELAYOUTS_H

#include <vector>

#include "core/controller.h"
#include "core/k12.h"
#include "games/canasta/canasta.h"
#include "games/games.h"

// Gives every game's slot the table layout its registration fills (its figures and touches) and
// nothing else of the game. The registration installs more than the slots: the meld hooks and
// Zurizud's services are put back as they were.
inline void UseGameLayouts() {
    const TK12Hooks meldHooks = K12Hooks();
    const TCanastaServices canasta = CanastaServices();
    RegisterGames();
    std::vector<TTableLayout> layouts;
    for (int gt = 0; gt < kGameTypes; ++gt)
        layouts.push_back(TableHooks(gt).Layout);
    ClearGameSlots();
    K12Hooks() = meldHooks;
    CanastaServices() = canasta;
    for (int gt = 0; gt < kGameTypes; ++gt)
        TableHooks(gt).Layout = layouts[gt];
}

#endif
