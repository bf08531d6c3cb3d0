// The hooks a game installs outside its slot (records of its own family that the shared code or
// its other files read, such as the chip games' table hooks) are put back by a reset the game
// registers here, one per game type. ClearGameSlots() runs every registered reset and forgets it,
// so clearing the slots leaves nothing of a game behind even where core cannot name the record.
#ifndef ZZ_CORE_OUTSIDEHOOKS_H
#define ZZ_CORE_OUTSIDEHOOKS_H

#include <functional>

// Sets the game type's reset; registering again replaces it (never adds a second one).
void SetOutsideHooksReset(int gameType, std::function<void()> reset);
// Runs every registered reset once and empties the list.
void ResetOutsideHooks();

#endif
