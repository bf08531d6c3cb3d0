// A trick game's table in the middle of a game, reached by playing it: the game is selected and
// started as the menu would, every seat played by the computer with instant card flights and a
// fixed seed, until a few tricks are won and seat 1 is to answer a led card.
#ifndef ZZ_TOOLS_TRICKMIDGAME_H
#define ZZ_TOOLS_TRICKMIDGAME_H

#include <string>

// False, with the reason, for a name that is no playable game or a game that gets stuck.
bool SetupTrickMidGame(const std::string& internalName, std::string& error);

#endif
