// Texas Hold'em money rules: the seat records and the betting state of a hand, the blinds and their
// rise, the three limit variants, what fold, check, call, raise and all-in do, who acts next, when a
// betting round is over, the division of the pot into a main pot and side pots, the result text and
// the activity index the computer players read.
//
// Everything here is plain data and code: the chips a seat holds are asked through IPokerChips (the
// game's chip stacks behind it, an array in the tests), so a hand can be played headless. It is
// part of the rule book's library with the ranking of hands (poker_rulebook.h).
#ifndef ZZ_GAMES_CASINO_POKER_RULES_H
#define ZZ_GAMES_CASINO_POKER_RULES_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "games/casino/poker_rulebook.h"

namespace poker {

constexpr int kMaxSeats = 6;

// Move codes of a poker move.
enum : int { mvCheck = 42, mvFold = 43, mvCall = 99, mvRaise = 100, mvAllIn = 101 };

// Last actions of a seat.
enum : uint8_t {
    laBlind = 0,       // posted a blind and still has to act
    laCalled = 1,
    laAllIn = 2,
    laChecked = 3,
    laRaised = 4,
    laBet = 5,
    laFolded = 7,
    laShowsDown = 8,
    laWinsAlone = 9,
    laCardsShown = 10,
    laNoAction = 11,
};

// Seat states.
enum : uint8_t { ssOut = 0, ssInHand = 1, ssFolded = 2 };

// The stages of a hand (the table's stage, and the flow's step while the hand is dealt and bet):
// the pre-flop betting round, then for the flop, the turn and the river the board's cards dealt
// and the betting round that follows.
enum : int32_t {
    pbNone = 0,  // the betting of the hand not yet set up
    pbPreFlop = 1,
    pbFlopDealt = 2,
    pbFlop = 3,
    pbTurnDealt = 4,
    pbTurn = 5,
    pbRiverDealt = 6,
    pbRiver = 7,
};

struct TPokerSeat {
    uint8_t state = ssOut;
    uint8_t lastAction = laNoAction;
    int32_t setsum = 0;     // what the seat has put into the pot in this hand
    int32_t lastRaise = 0;
    uint8_t smallBlind = 0, bigBlind = 0;
    std::string speech;  // up to 150 characters; "leer" and "" show no bubble
    std::string label, previousLabel;
    int32_t speechAge = 0;
    int32_t available = 0;
    uint8_t mayRaise = 0, mayCall = 0, mayAllIn = 0;
    int32_t raises = 0;
    uint8_t allIn = 0;
    uint8_t potWon = 0;
    int32_t firstPotWon = 0;
    int32_t winnings = 0;
    int32_t refund = 0;  // an uncalled stake handed back by the fallback division
    int32_t place = 0;
    uint8_t combination[7] = {};
    // The computer player's last reading of the seat: its expected gain in chips and its win
    // value in percent (the situation's win byte / 2.55); the table talk reads them.
    float gain = 0, winValue = 0;
    int32_t eliminatedAfter = 0;
};

// The table of one match: seats 1..n at index 1..n (index 0 unused), the betting state and options.
struct TPokerTable {
    int32_t n = 2;
    TPokerSeat seats[kMaxSeats + 1];
    int32_t pot = 0;
    int32_t poteinsatz = 0;  // the highest setsum of this hand ("stake to match")
    int32_t minimum = 10;    // the big blind
    int32_t smallBet = 10, bigBet = 10;
    int32_t rminimum = 10;  // the smallest raise now allowed
    int32_t chosenRaise = 10;
    int32_t raiseMaximum = 1000000;
    int32_t limitBet = 10;
    uint8_t betOpen = 0;
    int32_t raisesInHand = 0, raisesInRound = 0;
    uint8_t somebodyAllIn = 0;
    uint8_t stage = 0;
    uint8_t bettingRunning = 0;
    int32_t smallBlindSeat = 0, bigBlindSeat = 0, dealerSeat = 0;
    int32_t playDirection = 1;
    int32_t seatOnTurn = 0;
    int32_t startCredit = 200, startBigBlind = 10, blindInterval = 10;
    uint8_t potLimit = 0, splitLimit = 0;
    int32_t gamesPlayed = 0;
    uint8_t bettingPhase = 0;  // the flow is in its betting phase (seat queries are strict there)
    uint8_t seatOrderReversed = 0;
    int32_t activityIndex = 100;
    int32_t activityHistory[31] = {};
};

// The chips of the seats as the rules see them.
class IPokerChips {
public:
    virtual ~IPokerChips() = default;
    virtual int32_t Stack(int seat) const = 0;
    // Moves amount from the seat's stack into the pot.
    virtual void ToPot(int seat, int32_t amount) = 0;
};

// The computer players' case memory as the rules call it; idle until the memory exists.
class IPokerCaseMemory {
public:
    virtual ~IPokerCaseMemory() = default;
    virtual void AddPending(int seat, int caseValue) = 0;
    virtual void CommitPending(int seat) = 0;
    virtual void ForgetSeat(int seat) = 0;
    virtual bool Deleting() const = 0;
};
IPokerCaseMemory& IdleCaseMemory();

// A fault the rules found: written to the protocol log as a notice (never a modal box, since the
// game step runs inside the frame loop). The count lets the runners and tests see that none came.
void PokerFault(const std::string& text);
int PokerFaultCount();

// --- Seat queries -------------------------------------------------------------------------------
bool PokerSeatActive(const TPokerTable& t, int seat);
bool PokerSeatInGame(const TPokerTable& t, int seat);
int PokerSeatsInHand(const TPokerTable& t);
int PokerSeatsInGame(const TPokerTable& t);
int PokerAllInCount(const TPokerTable& t);
int PokerOtherRaisers(const TPokerTable& t, int seat);
bool PokerOthersAllIn(const TPokerTable& t, int seat);

// The seat `steps` qualifying seats on from the seat on turn (previous: the other way). When no seat
// qualifies the seat on turn is kept, with a fault line.
int PokerNextSeat(const TPokerTable& t, int steps, bool inHand, bool strict);
int PokerPrevSeat(const TPokerTable& t, int steps, bool inHand, bool strict);
void PokerAdvanceSeat(TPokerTable& t);

// The minimum of the next hand.
int32_t NextMinimumBet(const TPokerTable& t, const IPokerChips& chips);
// Stores a new minimum as the small and the big bet (twice it in Split Limit).
void SetMinimum(TPokerTable& t, int32_t minimum);

bool PokerBettingDone(const TPokerTable& t, int mode);
bool PokerRoundComplete(const TPokerTable& t);
// Checks every seat's stake against the table's; each inconsistency is a fault line. True when
// all is consistent.
bool PokerCheckBets(const TPokerTable& t);

// --- A hand -------------------------------------------------------------------------------------
// Chooses the dealer and the blinds' seats (the seat on turn ends on the big blind).
void ChooseBlinds(TPokerTable& t);
// Posts both blinds into the pot.
void PostBlinds(TPokerTable& t, IPokerChips& chips);
// Sets up the pre-flop betting round, or the flop, turn or river round (pbFlop, pbTurn, pbRiver).
void SetupBettingRound(TPokerTable& t, int stage, const IPokerChips& chips);
// Makes the next seat in the hand that is not all-in the seat on turn and sets its flags.
void SeatComesOnTurn(TPokerTable& t, const IPokerChips& chips);
// The largest raise the raise controls offer the seat on turn: the smaller of the limit and the
// stack less the call, never negative. Raising is offered only when it reaches rminimum.
int32_t LargestRaise(const TPokerTable& t, const IPokerChips& chips);
// Whether the seat on turn may raise now: its flag is set and its stack reaches rminimum beyond the
// call (a shorter stack may only go all-in).
bool RaiseOffered(const TPokerTable& t, const IPokerChips& chips);
// The chosen raise after a press of raise control 1..4, as their pictures show: 1 (up) and 2 (down)
// by half the minimum, 3 (plus) and 4 (minus) by twice it. It stays within [rminimum, LargestRaise]; while raising is
// not offered it stays at rminimum.
int32_t StepChosenRaise(const TPokerTable& t, const IPokerChips& chips, int control);
// Whether raise control 1..4 raises the amount.
inline bool RaiseControlUp(int control) {
    return control == 1 || control == 3;
}

enum class MoveResult { applied, refused };
// Applies a move of the seat on turn. A raise of 0 or less is refused (a fault line, the prompt
// stays open); a raise is clamped into [rminimum, limit] and becomes an all-in when the stack is
// short. caseValue receives the value the case memory stores for the move.
MoveResult ApplyMove(TPokerTable& t, IPokerChips& chips, int code, int32_t amount,
                     IPokerCaseMemory& memory);

// --- Pot division -------------------------------------------------------------------------------
// One seat as the division sees it: what it put in, its state (1 in the hand, 2 folded, 0 out) and
// its hand at the showdown.
struct TPotSeat {
    int32_t stake = 0;
    uint8_t state = ssInHand;
    TPokerHandResult hand;
};
struct TPotShare {
    int32_t winnings = 0;
    int32_t refund = 0;   // stake handed back because no seat in the hand reached it
    int32_t firstPot = 0; // 1 the main pot, 2 and up the side pots, 0 none won
    bool won = false;
};
struct TPotDivision {
    bool ok = false;
    bool fallback = false;  // the pot-by-pot division failed and the layer division was used
    std::vector<TPotShare> shares;
};
// Divides the stakes into a main pot and side pots, each to the best hands among the seats in the
// hand that reached it; the odd units of a tied pot go to the highest seat sharing that pot. Seats are 1.. in list
// order; at most 20. With restrictToWinners a pot's winners that still hold stake stay the only
// eligible seats of the next pot.
TPotDivision DividePot(const std::vector<TPotSeat>& seats, bool restrictToWinners = false);
// The deterministic division layer by layer (also the fallback): stake no seat in the hand reached
// goes back to its owners.
TPotDivision DividePotByLayers(const std::vector<TPotSeat>& seats);

// The division of the table's hand (hands of the seats in the hand given by index 1..n); writes the
// seats' pot-won flag, first pot and winnings. False only when no division could be made.
bool PokerSplitPot(TPokerTable& t, const TPokerHandResult (&hands)[kMaxSeats + 1],
                   bool restrictToWinners = false);

// "Pot geht an: ..." with the side pots and the seats that drop out, each seat's winnings written
// by `money`; commits or forgets the cases. (The game's own version, in its currency, is in poker.h.)
std::string PokerPotResultText(const TPokerTable& t, const IPokerChips& chips,
                               const std::vector<std::string>& names, IPokerCaseMemory& memory,
                               const std::function<std::string(int amount)>& money);

void UpdateActivityIndex(TPokerTable& t);

// --- The match ----------------------------------------------------------------------------------
// Seats in the game that cannot pay the minimum share the place after the seats still playing;
// unless keepSeats they also leave the match (state 0) after the games played.
void PokerRankEliminated(TPokerTable& t, const IPokerChips& chips, bool keepSeats);
// Seats in the game, less the computer seats that cannot pay the next hand's minimum.
int PokerPlayersLeft(const TPokerTable& t, const IPokerChips& chips);
// After each hand: the next minimum is stored; over when seat 1 cannot pay it (unless keepPlaying)
// or when at most one seat can. At the end every seat's tournament points (place 3: 1, place 2: 2,
// a seat still playing or first: 4, else 0) are written into points.
bool PokerMatchOver(TPokerTable& t, const IPokerChips& chips, bool keepPlaying,
                    int32_t (&points)[kMaxSeats + 1]);
// The high-score value of a place (0 for a seat still playing), the lowest computer level and the
// games played; the games count is held to 1..499 so that it never reaches the level digit.
int32_t PokerHighscoreValue(int place, int level, int games);
// "2. Platz nach 1 Spiel (Anfänger)", or "-" for a value of 0 or less.
std::string PokerHighscoreEntryText(int32_t value);
// The place 1..10 a value takes in a table of scores (best first), 0 for none or a value <= 0.
int PokerHighscorePlace(const std::vector<int32_t>& scores, int32_t value);

// --- Options ------------------------------------------------------------------------------------
// The option lists' entries (1-based) to the match's values and back.
int32_t StartCreditOfEntry(int entry);
int StartCreditEntry(int32_t credit);
int32_t BigBlindOfEntry(int entry);
int BigBlindEntry(int32_t bigBlind);
int32_t BlindIntervalOfEntry(int entry);
int BlindIntervalEntry(int32_t interval);
constexpr int32_t kBlindsNeverRise = 100000;

}  // namespace poker

#endif
