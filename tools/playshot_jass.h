// What playshot's human seat does in Jass at its prompt, chosen as a player who wants to see the
// game's features would: at the first game choice it pushes ("Schieben"), at every later one it
// names as trumps the suit it holds most cards of (the first on a tie); "Slalom Obenabe" when asked
// for the Slalom's direction; in the first trick it announces its best Weis when it holds one and
// shows every further Weis when its team has precedence; otherwise the first card the game's card
// check accepts.
#ifndef ZZ_TOOLS_PLAYSHOT_JASS_H
#define ZZ_TOOLS_PLAYSHOT_JASS_H

struct TJassChoice {
    int answer = -1;  // an answer code to press, -1 none
    int card = 0;     // else the hand card of seat 1 to click
};

struct TJassScript {
    int pushes = 0;    // "Schieben" pressed
    int trumps = 0;    // trumps chosen
    int weis = 0;      // Weis announced or shown
    // Seat 1 is on turn with its prompt open.
    TJassChoice Choose();
};

#endif
