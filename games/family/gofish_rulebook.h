// Go Fish's rule book: its rules over plain data passed in, with no controller, table or window
// behind them, so that they can be read and tested on their own.
//
// The seat on turn asks another seat that holds cards for a rank it holds itself; the asked seat
// hands over every card of that rank, or sends the asker fishing at the stock. Four cards of a rank
// (two when playing pairs) make a book. A seat whose hand runs empty follows the out-of-cards
// option. The round ends when the stock and every hand are empty; each seat scores its books.
#ifndef ZZ_GAMES_FAMILY_GOFISH_RULEBOOK_H
#define ZZ_GAMES_FAMILY_GOFISH_RULEBOOK_H

#include "core/cards.h"

namespace gofish {

constexpr int kSeats = 6;

// The seats as the question rule sees them: seats 1..players, the seat on turn, and the cards each
// seat holds at index 1..players (index 0 unused).
struct TGoFishSeats {
    int players = 2;
    int onTurn = 1;
    int cards[kSeats + 1] = {};
};

// The cards dealt to each hand: the option kept within 5..9, and no more than 52 cards in all (six
// seats get eight, not nine). Pure.
int CardsForPlayers(int cards, int players);

// The cards of a book: 2 when playing pairs, else 4.
int BookSize(bool pairs);
// The books on a book pile of `cards` cards. Pure.
int Books(int cards, bool pairs);

// The first book of the hand: the rank of the first card (in hand order) of which the hand holds
// at least bookSize, its first bookSize cards in `book` each with its hand position in `hi`. 0 and
// an empty `book` when there is none. Never changes the hand.
int FindBook(const THand& hand, int bookSize, THand& book);

// Whether the hand holds a card of the rank (a rank of 0 or below: never). Pure.
bool HoldsRank(const THand& hand, int rank);

// Every card of the rank in the hand, in hand order, each with its hand position in `hi`: what an
// asked seat hands over. Never changes the hand.
THand CardsOfRank(const THand& hand, int rank);

// Moves the hand's cards of the rank to its end, every card keeping its order among its kind, so
// that the places the handed cards leave from tell nothing of a sorted hand.
void RankToEnd(THand& hand, int rank);

// Whether the seat on turn may ask seat `seat`: another seat at the table that holds cards. Pure.
bool MayAsk(const TGoFishSeats& t, int seat);
// The first seat after `seat` in seat order (wrapping round, from seat 1 for 0 or below) that the
// seat on turn may ask; 0 when none. Pure.
int NextAskable(const TGoFishSeats& t, int seat);

// What a seat on turn with an empty hand does, by the options: the round ends (endFlag, or no
// draw option while every hand is empty); else it draws `draw` cards from the stock (the option's
// count, as far as the stock lasts) and passes the turn when the option draws none or one card or
// the stock is empty, and plays on with the cards drawn otherwise.
struct TOutOfCards {
    bool endRound = false;
    int draw = 0;
    bool passTurn = false;
};
TOutOfCards OutOfCards(bool endFlag, int drawCount, int stock, bool everyHandEmpty);

// Whether the round is over: the stock and every hand are empty. Pure.
bool RoundOver(const TGoFishSeats& t, int stock);

// The card's place in the order Go Fish's hands are sorted by: by rank, the ace above the king and
// the two lowest, within a rank spades, hearts, diamonds, clubs; the higher value ranks above. Pure.
int SortValue(TKarte card);

}  // namespace gofish

#endif
