// The Doppelkopf computer player ("ki": künstliche Intelligenz, the computer player). At the
// reservation question it evaluates its hand for the normal game and for every solo
// (EvaluateHand) and keeps the result as the seat's plan in the game state: how far it announces,
// the solo it wants and how far it announces in each solo. It answers the reservation questions
// and announces from that plan, and plays its cards through the trump games' shared card-play
// engine (trumpki), to which this unit gives Doppelkopf's rules: the queen of clubs and the
// signals it allows, the ten of hearts (the Dulle), the fox (Fuchs), tricks of 40 Augen and more,
// and a Hochzeit (wedding) that waits for its partner.
#ifndef ZZ_GAMES_TRICK_DOPPELKOPFKI_H
#define ZZ_GAMES_TRICK_DOPPELKOPFKI_H

#include "core/cards.h"
#include "games/trick/trumpki.h"

// Doppelkopf's rules as the engine reads them.
const TTrumpGameRules& DoppelkopfTrumpRules();

namespace doppelkopfki {
// One call per frame while a computer seat owes Doppelkopf an answer or a card: submits at most
// one move.
void AIMove();
// Every submitted move, before the flow carries it out: a card about to be played is recorded.
void OnMove(int kind, int a, int b);

// The hand evaluation at the reservation question: fills the seat's plan. The game kind is changed
// while it runs and set back afterwards.
void EvaluateHand(int seat);
// The hand score from its top part (queens of clubs, Dullen, trumps) and its side part (voids and
// aces), cut by the number of weak points it counts into `weakCount`.
int CutHandScore(int topScore, int sideScore, int& weakCount);
// Strengths 0..100 of a hand under the current game kind (with the seat's level noise).
int TrumpStrength(const THand& hand);
int SideSuitStrength(const THand& hand);
// The defender's announcement level of a solo kind for the seat being evaluated.
void StoreDefenderLevel(int kind, int trump, int side);
// The soloist's pass of the evaluation from the strengths of each solo kind ([kind], kinds 1..8;
// the trump strength of kind 7 is not read): the chosen solo, its levels and the best sum.
struct TSoloChoice {
    int chosen = 0;
    int best = 0;
    int level[9] = {};
};
TSoloChoice ChooseSolo(const int (&trump)[9], const int (&side)[9], bool leadsFirst, bool queensJacks);

bool IsFox(TKarte card);        // the ace of diamonds
bool IsDulle(TKarte card);      // the ten of hearts
bool IsClubQueen(TKarte card);  // the queen of clubs
// No queen of clubs was played in this deal outside a solo and no seat is known as Re.
bool ReStillHidden();
int CountHigherInHand(TKarte card, const THand& hand);
int CountHigherOutstanding(TKarte card);
// Seat a is taken for party b (10 Re, 11 Kontra) by `amount` more in the views of the other seats.
void AddPartyEvidence(int a, int b, int amount);
// The chance that seat s holds the other copy of card k and may play it on a trick of class c.
float TwinCardChance(int s, TKarte k, int c, bool follow);
// A seat's signal flag: it has told its partner its party in this deal.
bool Signalled(int seat);
// The score of a rated candidate before the margin value and the level noise.
long CandidateScore(const TCandidateRating& e);
}  // namespace doppelkopfki

#endif
