// What playshot's human seat does in Mau-Mau and Schwimmen at its prompt: what the computer player
// of the seat would do, read from its own scoring and planning routines, but carried out with the
// mouse by playshot.
#ifndef ZZ_TOOLS_PLAYSHOT_MAUMAU_H
#define ZZ_TOOLS_PLAYSHOT_MAUMAU_H

struct TFamilyClick {
    int answer = -1;  // an answer code to press (-1: none)
    int pile = 0;     // else a card to click: its pile (1 the own hand) and position
    int card = 0;
};

// Mau-Mau: the last card announced, the wished suit, a stacked special card or the penalty's
// button, the best card to play, else the stock (or the pass button when it is empty).
TFamilyClick MauMauHumanChoice();

// Schwimmen: the dealer keeps the better hand; a turn exchanges by the computer player's plan (a
// hand card now, the planned middle card at the take prompt), knocks from 29 points, or after
// `turnsThisRound` own turns in the round, else passes.
struct TSchwimmenScript {
    int plan[12] = {};
    int knocks = 0, exchanges = 0, allExchanges = 0, passes = 0;
    TFamilyClick Choose(int turnsThisRound);
};

#endif
