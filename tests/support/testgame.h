// A small game for the controller's tests and the self-play runner: four seats, 13 cards each,
// one prompt per turn, the highest card takes the trick. It registers through the same entries,
// table hooks and computer-player registry as the real games.
#ifndef ZZ_TESTS_SUPPORT_TESTGAME_H
#define ZZ_TESTS_SUPPORT_TESTGAME_H

#include <cstdint>

#include "core/controller.h"

struct TTestGame {
    int slot = gtWar;  // the game-type slot it occupies
    // 1 ask the round question, 5 its answer came, 2 ask for a card, 3 the card came, 4 round over
    int state = 0;
    int cardsInTrick = 0;
    int tricksPlayed = 0;
    int matchTarget = 13;  // a match ends when a seat's total reaches it
    PArray<int, 1, 4> tricks;
    int steps = 0;
};
TTestGame& TestGame();

// Fills the slot's entries, table hooks, computer-player factory and internal name "testgame".
void InstallTestGame(int slot = gtWar);
// Empties every slot again and restores the name tables.
void RemoveTestGame();

// The strength of a card in the test game: rank two lowest, ace highest; clubs beat diamonds.
int TestCardStrength(TKarte card);

#endif
