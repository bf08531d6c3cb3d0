// Two texts the developer reads while the computer players work: the trace of the poker computer
// player's decisions after the flop (the poker flow empties it at each hand) and the test log of the
// win-probability estimate's categories. Neither is shown to a player.
#ifndef ZZ_CORE_DEVTEXTS_H
#define ZZ_CORE_DEVTEXTS_H

#include <string>

std::string& AITraceText();
std::string& TestLogText();

#endif
