// What playshot's human seat does in Schafkopf at its prompt, chosen as a player who wants to see
// the game's features would: "Spielen" with two or more Ober and Unter, the Sie when it holds one,
// a suit solo with six trumps in a suit, otherwise the Rufspiel where a suit may be called (else
// the first game offered, a Tout when only a Tout outranks the bid); "Normal" when asked for Tout;
// Kontra and Re with three Ober and Unter (Kontra also with two and an ace); otherwise the
// card the computer player would play (the first the game accepts when it finds none).
#ifndef ZZ_TOOLS_PLAYSHOT_SCHAFKOPF_H
#define ZZ_TOOLS_PLAYSHOT_SCHAFKOPF_H

#include "tools/playshot_plugin.h"

struct TSchafkopfScript {
    int bids = 0;      // "Spielen" or "Auch spielen" said
    int games = 0;     // games chosen at the game question
    int kontras = 0;   // Kontra or Re given
    int chosenGame = 0;
    int soloSuit = 0;  // the suit a suit solo is meant for
    // Seat 1 is on turn with its prompt open.
    TSeatMove Choose();
};

#endif
