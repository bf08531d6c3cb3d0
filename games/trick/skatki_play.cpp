// The Skat computer player's card play: the first card of the hand the rules let the seat play.
#include "games/trick/skatki_play.h"

#include "core/controller.h"
#include "games/trick/skat.h"

namespace skatki {
TKarte spielta(int seat) {
    if (seat < 1 || seat > kSkatSeats)
        return TKarte();
    const THand playable = skatplayable(TablePile(seat).hand);
    return playable.anz >= 1 ? playable.k(1) : TKarte();
}
}  // namespace skatki
