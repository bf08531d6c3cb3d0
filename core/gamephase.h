// The phases of a round that every game's flow shares (TGameState::phase). The phase is saved with
// the controller's state, so a number never changes; a game's own phases take the numbers these
// leave free.
#ifndef ZZ_CORE_GAMEPHASE_H
#define ZZ_CORE_GAMEPHASE_H

#include <cstdint>

enum : uint8_t {
    phStart = 0,      // the game was chosen and nothing dealt yet: the next step begins the deal
    phDeal = 1,       // the cards go out
    phPlay = 4,       // the seats take their turns
    phRoundOver = 5,  // the round is over and its results pending (the controller sets it)
};

#endif
