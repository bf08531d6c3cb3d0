// What playshot's human seat does in Skat at its prompt, chosen as a player who wants to see the
// game's features would: bids and holds up to 30 with two jacks or more, takes up the Skat and puts
// its two lowest cards away by clicks, declares Grand with three jacks or more, else the suit it
// holds most of; Kontra (and every further level) with two jacks or more as a defender; gesund,
// pushes and no Jungfrau in a Schieberamsch; otherwise the first card the game accepts.
#ifndef ZZ_TOOLS_PLAYSHOT_SKAT_H
#define ZZ_TOOLS_PLAYSHOT_SKAT_H

#include "tools/playshot_plugin.h"

struct TSkatScript {
    int bids = 0;      // bids and holds said
    int games = 0;     // games declared
    int kontras = 0;   // Kontra levels given
    int discards = 0;  // cards put away into the Skat
    // Seat 1 is on turn with its prompt open.
    TSeatMove Choose();

private:
    int discardHand_ = 0;  // the hand's size at the last card put away
};

#endif
