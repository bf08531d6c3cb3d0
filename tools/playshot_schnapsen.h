// What playshot's human seat does in Schnapsen and Sechsundsechzig at its prompt, chosen as a
// player who wants to see the game's features would: the trump exchange whenever it is offered,
// a marriage whenever it can lead one, the talon closed once after a few tricks, otherwise the
// first card the game's card check accepts.
#ifndef ZZ_TOOLS_PLAYSHOT_SCHNAPSEN_H
#define ZZ_TOOLS_PLAYSHOT_SCHNAPSEN_H

#include "tools/playshot_plugin.h"

struct TSchnapsenScript {
    int exchanges = 0;
    int closings = 0;
    int marriages = 0;
    bool closedThisGame = false;
    bool marriageLed = false;  // the last card chosen leads a marriage
    void GameStarts() { closedThisGame = false; }
    // Seat 1 is on turn with its prompt open.
    TSeatMove Choose();
};

#endif
