// The Skat computer player's card play.
#ifndef ZZ_GAMES_TRICK_SKATKI_PLAY_H
#define ZZ_GAMES_TRICK_SKATKI_PLAY_H

#include "core/cards.h"

namespace skatki { TKarte spielta(int seat); }  // the card the seat plays; always one of its playable cards

#endif
