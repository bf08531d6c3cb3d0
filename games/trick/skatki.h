// The Skat computer player ("ki": künstliche Intelligenz, the computer player): it answers the
// flow's questions of bidding, taking the Skat or playing Hand, putting two cards away, declaring
// and doubling from the hand evaluation made at the deal (skathandeval) and the seat's character,
// and plays its cards through skatki::spielta. It keeps nothing of its own between calls.
#ifndef ZZ_GAMES_TRICK_SKATKI_H
#define ZZ_GAMES_TRICK_SKATKI_H

#include "core/cards.h"

namespace skatki {
// One call per frame while a computer seat owes Skat an answer: submits at most one move.
void AIMove();
}  // namespace skatki

// Whether the seat on turn doubles (Kontra, Re, Sup or Hirsch) at the game record's Kontra level.
bool skatkontradecision(int seat);
// The two cards the seat puts into the Skat, chosen from its hand as it lies now.
void skatchoosediscard(int seat, TKarte& first, TKarte& second);
// The answer code of the seat to "take the Skat or play Hand" (questions 50 and 60) and, in a
// Schieberamsch, "take or push" (67); the Hand flag, announcement level and "Rum" are written into
// the game record.
int SkatHandOrSkat(int seat, int question);
// The Null form the declarer announces: 4 Null ouvert when its evaluation says so, else 1 Null.
int SkatNullAnnouncement(int seat);
// The computer player's two start-up lines in the protocol log.
void skatailog();

#endif
