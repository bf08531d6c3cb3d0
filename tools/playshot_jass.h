// What playshot's human seat does in Jass at its prompt, chosen as a player who wants to see the
// game's features would: at the first game choice it pushes ("Schieben"), at every later one it
// names as trumps the suit it holds most cards of (the first on a tie); "Slalom Obenabe" when asked
// for the Slalom's direction; in the first trick it announces its best Weis when it holds one and
// shows every further Weis when its team has precedence; otherwise the first card the game's card
// check accepts.
#ifndef ZZ_TOOLS_PLAYSHOT_JASS_H
#define ZZ_TOOLS_PLAYSHOT_JASS_H

#include "tools/playshot_plugin.h"

struct TJassScript {
    int pushes = 0;    // "Schieben" pressed
    int trumps = 0;    // trumps chosen
    int weis = 0;      // Weis announced or shown
    // Seat 1 is on turn with its prompt open.
    TSeatMove Choose();
};

// The options Jass and Doppelkopf share: the match of `s.rounds` deals ("1 Runde", "2 Runden",
// "3 Runden", "6 Runden", "9 Runden": the largest entry not above it) and no points target, then
// start. True once the start button was clicked; `targetClicks` counts the points list's clicks.
bool JassDealsOptionsStep(TPlayshotSeat& s, int d, const TGameDialogIds& z, int& targetClicks);

#endif
