// Schnapsen and Sechsundsechzig's rule book: its rules over plain data passed in, with no
// controller, table or window behind them, so that they can be read and tested on their own.
//
// Two seats, 1 and 2. Schnapsen plays 20 cards (jack to ace), Sechsundsechzig 24 (nine to ace);
// the rank codes give the order within a suit: 3 nine, 4 jack, 5 queen, 6 king, 7 ten, 8 ace. A
// game goes to 66 Augen (card points); marriages (queen and king of a suit) add 20, or 40 in trumps.
#ifndef ZZ_GAMES_TRICK_SCHNAPSEN_RULEBOOK_H
#define ZZ_GAMES_TRICK_SCHNAPSEN_RULEBOOK_H

#include <span>

#include "core/cards.h"

namespace schnapsen {

constexpr int kAugenToWin = 66;
constexpr int kLastTrickBonus = 10;  // Sechsundsechzig's last trick

// --- Cards -------------------------------------------------------------------------------------
// The deck's lowest rank: the nine in Sechsundsechzig, the jack in Schnapsen (up to the ace).
int LowestRank(bool sixtySix);
// The cards each seat is dealt: 6 in Sechsundsechzig, 5 in Schnapsen.
int DealtCards(bool sixtySix);
// A rank's Augen: ace 11, ten 10, king 4, queen 3, jack 2, nine 0 (120 in the deck).
int CardPoints(int rank);
int HandPoints(std::span<const TKarte> cards);
// The seat that wins a trick of two cards: the second card wins by a higher rank of the led suit
// or as the only trump; seats are 1 and 2.
int TrickWinner(TKarte first, TKarte second, int seatOfSecond, int trumpSuit);

// --- Hands -------------------------------------------------------------------------------------
// The first card (1-based index) passing the tests, −1 when none: op 1..6 compare the rank,
// 7..12 the suit with the value (equal, greater, greater or equal, less, less or equal, unequal);
// combine < 0 the first test alone, 1 and, 2 or, 3 xor, 4 neither, 5 not both.
int FindCard(const THand& hand, int op1, int value1, int value2, int op2, int combine);
// Whether `candidate` may answer `led` from `hand`. Free play until the follow rules are in force
// (the talon closed or used up); then a higher card of the led suit must be played when held,
// else a card of the led suit, else a trump, else any card.
bool MayPlay(TKarte candidate, TKarte led, const THand& hand, bool strict, int trumpSuit);
// The index of the card that may be exchanged for the open trump card (the trump jack, in
// Sechsundsechzig the trump nine), −1 when the hand lacks it.
int ExchangeCard(const THand& hand, int trumpSuit, bool sixtySix);
// The index of the card making a marriage with the card at `index` (its king for a queen, its
// queen for a king, of the same suit), 0 when none.
int MarriagePartner(const THand& hand, int index);
// A marriage's value: 40 in the trump suit, else 20.
int MarriageValue(TKarte card, int trumpSuit);
// A seat's Augen in the game: its won cards, with its marriages once it has won a trick.
int CountedAugen(int trickAugen, int marriagePoints);
// What a seat may do besides playing a card: close the talon or exchange the open trump card, each
// only as it leads while the talon is open (the follow rules not yet in force) and as the options
// allow; the exchange also needs the exchange card in the hand.
struct TLeadOffers {
    bool close = false;
    bool exchange = false;
};
TLeadOffers LeadOffers(bool strict, bool trickEmpty, bool closingAllowed, bool exchangeAllowed, bool holdsExchangeCard);

// --- The game's end ----------------------------------------------------------------------------
// What decided the game, and what raised its game points above 1.
enum class TEndReason { lastTrick, lastTrickBonus, augen, closerReached, closerFailed };
enum class TPointsReason { none, noAugen, under33, noAugenAtClosing, under33AtClosing };
// The game as it ends: seat 1 or 2 in every seat field, totals as CountedAugen gives them.
struct TGameEndState {
    bool sixtySix = false;
    bool closed = false;      // the talon was closed
    int closer = 0;           // the seat that closed it
    int lastTrickWinner = 0;  // the winner of the last trick when the hands were played out, else 0
    int seatOnTurn = 1;
    int total[2] = {};      // [seat - 1]
    int atClosing[2] = {};  // the totals when the talon was closed
};
struct TGameEnd {
    int winner = 1;
    int points = 1;  // game points 1..3
    int bonus = 0;   // added to the winner's total (Sechsundsechzig's last trick)
    TEndReason why = TEndReason::augen;
    TPointsReason extra = TPointsReason::none;
    int extraSeat = 0;  // the seat the extra reason names
};
// The winner and game points. Played out: the last trick wins in Schnapsen; in Sechsundsechzig
// the seat on turn wins and its last trick adds 10; with no last trick the higher total wins (seat
// 2 on a tie). Closed: the closer wins with 66, else the other seat. Points: 3 when the loser has
// no Augen, 2 below 33, else 1; after a closing the loser's total when closing counts, and a
// closer who fails gives 2, or 3 when the winner had no Augen when it closed.
TGameEnd GameEnd(const TGameEndState& state);
// The countdown of a Bummerl: the winner's score falls by the game points; at 0 (never below) it
// wins a Bummerl.
struct TCountdown {
    int remaining = 0;
    bool bummerl = false;
};
TCountdown Countdown(int before, int points);
// The match is over when the seat that won the game has won the Bummerl limit.
bool MatchOver(int bummerlWon, int bummerlLimit);

}  // namespace schnapsen

#endif
