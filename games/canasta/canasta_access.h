// Short ways into the Zurizud state and the table for the units of the game; every unit of
// games/canasta reads the same few things, so they are said once here.
#ifndef ZZ_GAMES_CANASTA_CANASTA_ACCESS_H
#define ZZ_GAMES_CANASTA_CANASTA_ACCESS_H

#include <algorithm>

#include "core/controller.h"
#include "core/pile.h"

namespace canasta_access {

inline TCanastaState& St() { return cg.gs.can; }
inline TCanastaFlow& Fl() { return cg.gs.can.flow; }
// The seats of the game, never outside 1..6.
inline int Seats() { return std::clamp<int>(SeatCount, 1, kMaxSeats); }
// The cards a pile holds, never outside 0..166.
inline int Count(int pile) { return std::clamp<int>(TablePile(pile).anzahl, 0, kPileSlots); }

}  // namespace canasta_access

#endif
