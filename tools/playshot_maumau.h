// What playshot's human seat does in Mau-Mau and Schwimmen at its prompt: what the computer player
// of the seat would do, read from its own scoring and planning routines, but carried out with the
// mouse by playshot.
#ifndef ZZ_TOOLS_PLAYSHOT_MAUMAU_H
#define ZZ_TOOLS_PLAYSHOT_MAUMAU_H

#include "tools/playshot_plugin.h"

// Mau-Mau: the last card announced, the wished suit, a stacked special card or the penalty's
// button, the best card to play, else the stock (or the pass button when it is empty).
TSeatMove MauMauHumanChoice();

// Schwimmen: the dealer keeps the better hand; a turn exchanges by the computer player's plan (a
// hand card now, the planned middle card at the take prompt), knocks from 29 points, or after
// `turnsThisRound` own turns in the round, else passes.
struct TSchwimmenScript {
    int plan[12] = {};
    int knocks = 0, exchanges = 0, allExchanges = 0, passes = 0;
    TSeatMove Choose(int turnsThisRound);
};

#endif
