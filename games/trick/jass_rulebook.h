// Jass's rule book: its rules over plain data passed in, with no controller, table or window
// behind them, so that they can be read and tested on their own.
//
// Cards: rank codes 13 six, 1 seven, 2 eight, 3 nine, 7 ten, 4 jack (Bauer/"Buur"), 5 queen, 6 king,
// 8 ace; suits 1..4. A trick card's `hi` holds the seat that played it. Seats are 1..4, seats 1 and
// 3 against 2 and 4.
#ifndef ZZ_GAMES_TRICK_JASS_RULEBOOK_H
#define ZZ_GAMES_TRICK_JASS_RULEBOOK_H

#include <array>
#include <span>

#include "core/cards.h"

// Game types (`JassTrumpType`): 1..4 that suit is trumps; the directions without trumps.
enum : int {
    jgNone = -1,
    jgObenabe = 15,         // "from the top": ace high
    jgUndenufe = 16,        // "from the bottom": six high, ace low
    jgSlalom = 17,          // leads to 18 or 19; set directly it is played as 18
    jgSlalomObenabe = 18,   // ace high in tricks 1, 3, 5, 7, 9, six high in the others
    jgSlalomUndenufe = 19,  // six high in tricks 1, 3, 5, 7, 9, ace high in the others
};

namespace jass {

constexpr int kSeats = 4;
constexpr int kLastTrickPoints = 5;  // the last trick's bonus
constexpr int kStoeckPoints = 20;    // queen and king of one suit, both played by one seat

// The deal's game as the rules see it: the game type chosen and the tricks completed so far (the
// Slalom directions change with each trick).
struct TJassGame {
    int trumpType = jgNone;
    int tricksDone = 0;
};

// --- Card order and points -------------------------------------------------------------------------
// The game type as played: 17 (Slalom set directly) is 18; every other type stays.
int PlayedType(int trumpType);
// The card is of the trump suit (only a suit game 1..4 has one).
bool IsTrump(TKarte card, int trumpType);
// The card's order value: in the Obenabe style with the trump bonuses of a suit game (jack, then
// nine, then the other trumps above every plain card) unless noTrumps, or in the Undenufe style;
// higher ranks higher, each suit in its own hundred. 0 for a card Jass does not use.
int OrderValue(TKarte card, int trumpType, bool undenufe, bool noTrumps);
// The current trick is judged from the bottom: Undenufe, and the six-high tricks of Slalom.
bool TrickIsUndenufe(const TJassGame& game);
// The card's order value in the current trick.
int TrickOrder(TKarte card, const TJassGame& game);
// A card's points in the game type: trump jack 20 and nine 14 in a suit game; the eight 8 without
// trumps; under Undenufe the six 11 and the ace nothing. A deal holds 152 in every type.
int CardPoints(TKarte card, int trumpType);
int HandPoints(std::span<const TKarte> cards, int trumpType);

// --- Follow rules and tricks -----------------------------------------------------------------------
// The card that wins the trick so far (played in order, the first led); rank 0 for an empty trick.
// Only a card of the led suit or a trump can beat the best card.
TKarte TrickWinner(std::span<const TKarte> trick, const TJassGame& game);
// Whether a seat holding `holdings` may play `card` to the trick: the led suit is followed or a
// trump played; a trump lead is followed by a trump unless the seat's only trump is the jack; a
// trump may not go under a trump that already wins a plain lead. An empty trick takes any card.
bool MayPlay(TKarte card, std::span<const TKarte> trick, std::span<const TKarte> holdings, const TJassGame& game);
// The cards of `hand` that may be played to the trick, in the hand's order; the whole hand when
// none may (a seat is never left without a card).
THand LegalCards(const THand& hand, std::span<const TKarte> trick, const TJassGame& game);

// --- Weis (announced combinations) -----------------------------------------------------------------
// b follows a in a run: the same suit, b's rank next to a's (6 7 8 9 10 J Q K A), either way.
bool IsNextInRun(TKarte a, TKarte b);
// The rank value (10..90) of a run's highest card in the game type's natural order: Undenufe
// style under 16 and 19, else Obenabe style without trumps.
int WeisTopRank(const THand& run, int trumpType);
// The longest run of the hand in that natural order (best: its cards, highest first; between
// runs of one length the higher); its length, 1 when there is none (best: the top card), 0 for an
// empty hand.
int LongestRun(const THand& hand, int trumpType, THand& best);
// The Weis of a kind (20 three in a run, 50 four, 100 five or more or four of a kind, 150 four
// nines, 200 four jacks) in a hand; an empty hand when it holds none. Four aces count 100 except
// under Undenufe, where four sixes do.
THand FindWeis(const THand& dealt, int kind, int trumpType);
// The seat's announcement position: 1 for the first seat, else 1 plus the seats with a Weis that
// follow the first seat in play order up to and including this one.
int AnnouncePosition(int seat, int firstSeat, const std::array<bool, kSeats + 1>& hasWeis);
// A Weis's key at comparison level 1..4 (higher has precedence): 1 its length, 2 its top rank in
// the trick's direction, 3 a run in trumps, 4 the earlier announcement. Level 5 (a draw) is the
// game's; other levels raise ERangeError.
int WeisKey(const THand& weis, int level, const TJassGame& game, int announcePosition);
// The contenders of the best announced Weis at one comparison level ([seat 1..4], 0 unused).
struct TWeisContest {
    int value[kSeats + 1] = {};  // announced value, 0 none
    int key[kSeats + 1] = {};
    int best = 0;   // the best value announced
    int stage = 0;  // comparison level reached, 0..4
    int contenders = 0;
};
// The end of a comparison level: contenders whose key is below the highest are dropped (value and
// key 0). With more than one left the level advances, but never past the last (random) level,
// which is drawn again until the tie is broken. Returns the contenders left.
int WeisLevelEnd(TWeisContest& contest);

// --- Stöck (queen and king of one suit) ------------------------------------------------------------
// The seat's Stöck state of the card's suit after it plays `card` from `hand` (the hand still
// holding it): 1 once the first of queen and king is played, 2 when the second follows (it then
// scores); other cards leave `state` as it is.
int StoeckState(int state, TKarte card, const THand& hand);

// --- Seats and scoring -----------------------------------------------------------------------------
// The seat k places down the play order from `seat` (negative k: up), around 1..4.
int SeatDown(int seat, int k);
int Partner(int seat);
// Team 1 is seats 1 and 3, team 2 seats 2 and 4.
int TeamOf(int seat);
// The bookings at a trick's end in the option's order (1 Stöck-Weis-Stich, 2 Stöck-Stich-Weis,
// 3 Stich-Stöck-Weis; others clamped into 1..3).
enum TBooking : int { bkStoeck, bkWeis, bkTrick };
std::array<TBooking, 3> BookingOrder(int option);
// A team's total reaches the target (0: no target).
bool TargetReached(int target, int team1Total, int team2Total);
// The team whose total wins when the target is reached: team 1 only with more than team 2.
int TargetWinner(int team1Total, int team2Total);
// The match is over after `deals` deals or when a seat's total (seats 1..4 in order) reaches the
// target (0: none).
bool MatchOver(int dealsPlayed, int deals, int target, std::span<const int> seatTotals);

}  // namespace jass

#endif
