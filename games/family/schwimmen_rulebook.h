// Schwimmen's rule book: its rules over plain data passed in, with no controller, table or window
// behind them, so that they can be read and tested on their own.
//
// Three cards each from a 32-card deck. A hand is worth the sum of its best suit (ace 11, ten and
// picture cards 10, the others their face value); with the "Pasch" option three of a rank count
// 30.5 and three aces 31. A hand of 31 ("Knack") ends the round at once; after a knock every other
// seat has one more turn; when every seat has passed in a row the middle is renewed. Values are
// kept in tenths, so that 30.5 is 305.
#ifndef ZZ_GAMES_FAMILY_SCHWIMMEN_RULEBOOK_H
#define ZZ_GAMES_FAMILY_SCHWIMMEN_RULEBOOK_H

#include <array>
#include <string>

#include "core/cards.h"

using TSwimHand = std::array<TKarte, 3>;

namespace schwimmen {

constexpr int kMaxSeats = 6;
constexpr int kKnack = 310;  // 31: the best hand, ending the round at once
constexpr int kPasch = 305;  // 30.5: three of a rank, with the option

// The value of one card: seven to nine their face value, ten and picture cards 10, the ace 11,
// any other rank 0.
int CardValue(TKarte c);
// A hand's value in tenths: its best suit's sum x 10; with `pasch` three of a rank at least 305,
// three aces 310.
int HandValue(const TSwimHand& h, bool pasch);
// A value in tenths as the table shows it: "30,5", "31".
std::string ValueText(int value);

// What comes next before a seat's turn, in this order: a hand of 31 ends the round (the first
// such seat in `knackSeat`); after a knock, once every other seat has had its turn, the hands are
// compared; once every seat has passed in a row the middle is renewed; else the next turn.
enum TNext { snTurn, snKnack, snShowdown, snRenewMiddle };
// `values` holds the hand values of seats 1..players (index 0 unused); `sinceKnock` the turns
// begun since the knock; `passes` the passes in a row.
TNext NextStep(const int values[kMaxSeats + 1], int players, bool knocked, int sinceKnock, int passes, int& knackSeat);
// A seat may knock while nobody has knocked in the round.
bool MayKnock(bool knocked);

// The round's result for seats 1..players: the value that decides (the highest with positive
// scoring, else the lowest), and each seat's points: 1 for every seat holding the highest value
// (positive), -1 for every seat holding the lowest (negative), 0 for the others.
int RoundPoints(const int values[kMaxSeats + 1], int players, bool positive, int points[kMaxSeats + 1]);

// The deck, unshuffled: seven to ace of the four suits, 32 cards.
THand Deck();

// The dealer seat a dealer entry names (1 random, 2..7 seat 1..6): an entry beyond the player
// count counts as random, so that no seat that does not play is put on turn. A random dealer is
// one of the seats 2..players drawn from the program's random source (seat 1 alone: seat 1); a
// named one draws nothing.
int DealerSeat(int entry, int players);
// The dealer entry moved back within players + 1 (the options' rule), stepping down or up.
int DealerEntry(int entry, int players, bool down);

}  // namespace schwimmen

#endif
