// The Schafkopf computer player ("ki": künstliche Intelligenz, the computer player). It answers
// the bidding, the game choice, Tout, Kontra and Re from a plan made when the seat is first asked
// whether it wants to play (EvaluateBidding), and plays its cards through the trump games' shared
// card-play engine (trumpki), to which this unit gives Schafkopf's rules.
#ifndef ZZ_GAMES_TRICK_SCHAFKOPFKI_H
#define ZZ_GAMES_TRICK_SCHAFKOPFKI_H

#include "core/cards.h"
#include "games/trick/trumpki.h"

// Schafkopf's rules as the engine reads them.
const TTrumpGameRules& SchafkopfTrumpRules();

// The thresholds a seat's bidding evaluation asks of a game of its own: the trump value, the side
// value and their sum. A level 3 seat asked last or last but one while nobody wants to play lowers
// them when a Ramsch would follow.
struct TSchafkopfBidLimits {
    int w = 56, v = 56, c = 130;
};
TSchafkopfBidLimits SchafkopfBidLimits(int seat);

// The bidding evaluation: fills the seat's plan in the game state. The current game is changed
// while it runs and set back afterwards.
void EvaluateBidding(int seat);
// Strengths of a hand under the current game, 0..100 before the count factor of the trumps.
int TrumpStrength(const THand& hand);
int SideStrength(const THand& hand, int calledSuit, bool defending);
// 100 for a hand that cannot be forced to take a trick in a Bettel, less for each risky card.
int BettelValue(const THand& hand, int seat);
bool ToutDecision(const THand& hand, int seat);
// The Kontra level for a game another seat plays, with the thresholds of the running evaluation.
int DefenderLevel(int type, int suit, int trump, int side);

namespace schafkopfki {
// One call per frame while a computer seat owes Schafkopf an answer: submits at most one move.
void AIMove();
// Every submitted move, before the flow carries it out: a card about to be played is recorded.
void OnMove(int kind, int a, int b);
}  // namespace schafkopfki

#endif
