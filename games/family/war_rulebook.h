// War's rule book: its rules over plain data passed in, with no controller, table or window
// behind them, so that they can be read and tested on their own.
//
// Two seats turn their top cards; the higher card takes every battle card, the two lowest and the
// ace highest, a joker (when the deck holds two) above all. Equal cards, or a joker, start a war:
// each seat lays up to three cards face down and turns a new one. The round ends when a seat has no
// card left or has won the set number of wars; its points are the wars won.
#ifndef ZZ_GAMES_FAMILY_WAR_RULEBOOK_H
#define ZZ_GAMES_FAMILY_WAR_RULEBOOK_H

#include "core/cards.h"

namespace war {

constexpr int kSeats = 6;

// What the rules see of one seat: the cards in its hand, on its won pile and on its battle pile,
// and the battle pile's top card (the one turned last; meaningless when the pile is empty).
struct TWarSeat {
    int hand = 0;
    int won = 0;
    int battle = 0;
    TKarte top;
};

// The table of a battle: seats 1..players at index 1..players (index 0 unused).
struct TWarTable {
    int players = 2;
    TWarSeat seats[kSeats + 1];
};

// The card's value in a battle, suit left aside: two 9, three 10 and so on up to king 20, ace 21,
// joker 22; 0 for a rank outside 1..14. Pure.
int CardValue(TKarte card);

// 52 cards, or 54 with the two jokers.
int DeckSize(bool jokers);

// Whether two turned cards start a war: the same rank, or with jokers in play a joker on either
// side. Pure.
bool Tie(TKarte a, TKarte b, bool jokers);

// The seat whose card leads the battle: among the seats with a battle card the highest card, on
// equal values the seat with more cards in hand, and on that too the lower seat; seat 1 when no
// seat has turned a card. Pure.
int Leader(const TWarTable& t);

// Whether the battle goes to war: seat 1 has turned a card and some other seat's turned card ties
// the leader's, and both of them still hold a card in hand or on the won pile to fight it with
// (without one the leader simply takes the battle). Pure.
bool IsWar(const TWarTable& t, bool jokers);

// The cards a seat must hold in hand before it lays its war cards: four (three face down, one to
// turn), or every card it has left when fewer. Pure.
int CardsNeededForWar(int hand, int won);
// The cards a seat lays face down in a war from `hand` cards in hand: three, but always one fewer
// than it holds, so that a card is left to turn. Pure.
int FaceDownCards(int hand);

// Whether a seat about to play takes its won pile into its hand first: its hand holds fewer than
// `needed` cards and the won pile is not empty. Pure.
bool TakesWonPile(int hand, int won, int needed);

// 0 while the round goes on; -seat for a seat without any card, +seat for a seat that has reached
// the wars limit (warsLimit 0: none); when several seats qualify, the highest seat decides, and a
// seat's wars limit beats its being empty. wars holds seats 1..players. Pure.
int RoundOver(const TWarTable& t, const int wars[], int warsLimit);

// The wars a collected battle of `cards` cards is worth to its winner: none for a plain battle of
// two cards, else (cards + 2) / 8 rounded down (a war of two seats brings ten cards), at least
// one. Pure.
int WarsWorth(int cards);

}  // namespace war

#endif
