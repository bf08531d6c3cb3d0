// Hearts's rule book: its rules over plain data passed in, with no controller, table or window
// behind them, so that they can be read and tested on their own.
//
// Four seats, 13 cards each. Cards are played in tricks that must follow the led suit; the highest
// card of the led suit takes the trick. Every heart counts one point and the queen of spades 13.
// A seat that takes all 26 points ("Durchmarsch", a march through) scores nothing and every other
// seat 26; with the Sonne option a seat that takes every card ("Sonne", the sun) scores nothing
// and every other seat 52. The lowest total wins.
#ifndef ZZ_GAMES_FAMILY_HEARTS_RULEBOOK_H
#define ZZ_GAMES_FAMILY_HEARTS_RULEBOOK_H

#include "core/cards.h"

namespace hearts {

constexpr int kSeats = 4;
constexpr int kHandCards = 13;  // a full hand: the seat has not yet played to a trick
constexpr int kAllPoints = 26;  // the hearts and the queen of spades together
constexpr int kAllCards = 52;

bool IsQueenOfSpades(TKarte c);
bool IsTwoOfClubs(TKarte c);

// The penalty points of one card: 13 for the queen of spades, 1 for a heart, else 0.
int CardPoints(TKarte c);
// The penalty points of every card of a hand or pile.
int HandPoints(const THand& h);

// The card's place in the sorting order: within a suit two lowest and ace highest, the suits in
// the order hearts, spades, diamonds, clubs (higher is sorted first). OrderValue2 is the same
// order with the ranks turned round. Pure; the game copies them into the shared sorting table.
int OrderValue(int suit, int rank);
int OrderValue2(int suit, int rank);

// Whether `card` takes a trick from `best`: the same suit and a higher rank. A card of another
// suit never beats it.
bool Beats(TKarte card, TKarte best);
// The winner of a trick given in play order, each card's `hi` the seat that played it: the seat
// of the highest card of the led suit; 0 for an empty trick.
int TrickWinner(const THand& trick);

// The cards of `hand` a seat may play (with their `hi` as given). Leading (`led.rank == 0`): the
// two of clubs when held; else no heart until hearts are broken, unless the hand holds nothing
// else. Following: a card of the led suit when it holds one, else any; on the first trick
// (`firstTrick`) no card with points while another card could be played. Never empty for a
// non-empty hand.
THand LegalCards(const THand& hand, TKarte led, bool broken, bool firstTrick);
// Whether playing `card` breaks hearts, so that hearts may be led from then on: any heart (the
// queen of spades does not).
bool BreaksHearts(TKarte card);
// The seat that leads the round's first trick: the holder of the two of clubs among the hands of
// seats 1..4 (index 0 unused); 0 when no hand holds it.
int FirstLeader(const THand hands[kSeats + 1]);
// Whether playing `card` on a trick led by `led` follows suit, `hand` being the hand the seat held
// when asked to play (led.rank == 0: nothing led, any card follows).
bool Follows(TKarte card, TKarte led, const THand& hand);

// The pass direction of a round (counted from 0): -1 to the next seat, 1 to the previous seat, 2
// across, 0 no passing (every fourth round).
int PassDirection(int roundCounter);
// The seat that receives the three cards `seat` passes in `direction` (-1, 1 or 2).
int PassReceiver(int seat, int direction);

// What each seat took in a round, seats 1..4: its cards and the points among them.
struct TTaken {
    int cards[kSeats + 1] = {};
    int points[kSeats + 1] = {};
};
// The seat that took every card, when the Sonne option is on; else 0.
int SonneSeat(const TTaken& taken, bool sonneOption);
// The seat that took every point without a Sonne; else 0.
int DurchmarschSeat(const TTaken& taken, bool sonneOption);
// A seat's score of the round: its points, 0 for the Sonne or Durchmarsch seat and 52 or 26 for
// every other seat then.
int RoundScore(const TTaken& taken, bool sonneOption, int seat);

}  // namespace hearts

#endif
