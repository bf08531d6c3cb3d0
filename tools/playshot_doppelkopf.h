// What playshot's human seat does in Doppelkopf at its prompt, chosen as a player who wants to see
// the game's features: "Vorbehalt" and a solo of the suit it holds most of until it has chosen one
// (another seat's later solo reservation may take the game), "Gesund" afterwards; Re or Kontra at its first announcement question, no announcement afterwards; and
// otherwise the card the computer player would play for it.
#ifndef ZZ_TOOLS_PLAYSHOT_DOPPELKOPF_H
#define ZZ_TOOLS_PLAYSHOT_DOPPELKOPF_H

#include "tools/playshot_plugin.h"

struct TDoppelkopfScript {
    int reservations = 0;   // "Vorbehalt" said
    int solos = 0;          // solos chosen
    int announcements = 0;  // Re or Kontra said
    // Seat 1 is on turn with its prompt open.
    TSeatMove Choose();
};

#endif
