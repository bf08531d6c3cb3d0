// Old Maid's rule book: its rules over plain data passed in, with no controller, table or window
// behind them, so that they can be read and tested on their own.
//
// The deck loses three queens and keeps the queen of spades as the old maid, or keeps every queen
// and gains a joker as the old maid. The whole deck is dealt; every seat lays down pairs of a rank
// (with the colour rule two black or two red cards); in turn each seat draws a card from the
// nearest seat to its right that holds cards (or from any seat) and lays down the pair it makes.
// The seat left holding the last card, the old maid, loses the round.
#ifndef ZZ_GAMES_FAMILY_OLDMAID_RULEBOOK_H
#define ZZ_GAMES_FAMILY_OLDMAID_RULEBOOK_H

#include "core/cards.h"

namespace oldmaid {

constexpr int kSeats = 6;

// The old maid card options: the queen of spades, or a joker.
enum : int { kQueenOfSpades = 1, kJoker = 2 };

// The seats as the draw rule sees them: seats 1..players, the seat on turn, whether turns run
// against the seat order (then the seat "to the right" is the next one up), and the cards each
// seat holds at index 1..players (index 0 unused).
struct TOldMaidSeats {
    int players = 2;
    int onTurn = 1;
    bool reversed = false;
    int cards[kSeats + 1] = {};
};

// The round's deck from a full 52-card deck, in its order: with the queen of spades as the old
// maid the other three queens left out (49 cards); with the joker every card kept and the joker of
// clubs added at the end (53). The cards come without their position numbers. Pure.
THand DeckFrom(const THand& full, int oldMaidCard);

// Whether the card is the old maid of the option. Pure.
bool IsOldMaid(TKarte card, int oldMaidCard);

// Whether two cards make a pair: the same rank, no joker, and with the colour rule both black
// (clubs, spades) or both red. Pure.
bool MakesPair(TKarte a, TKarte b, bool colourRule);

// The first pair of the hand: the rank of the first card (in hand order) that has a partner, the
// two cards in `pair` each with its hand position in `hi`; with the colour rule a black pair of the
// rank is taken before a red one. 0 and an empty `pair` when the hand holds none. Never changes the
// hand.
int FindPair(const THand& hand, bool colourRule, THand& pair);

// The cards the deal gives seat `seat` of `players`: the deck split evenly, the first seats one
// more each while the rest lasts. Pure.
int CardsFor(int seat, int players, int deckSize);

// The seat the seat on turn draws from by the neighbour rule: the nearest seat to its right that
// holds cards; 0 when no other seat holds any. Pure.
int DrawSource(const TOldMaidSeats& t);

// Whether the seat on turn may draw the card at `position` of seat `seat`'s hand: from the draw
// source (anySeat: from any other seat with cards), a position within that hand. Pure.
bool DrawAllowed(const TOldMaidSeats& t, bool anySeat, int seat, int position);

// The seat that holds the one card left in all hands; 0 while more or no cards are held. The round
// is over when this seat is on turn. Pure.
int LastCardSeat(const TOldMaidSeats& t);

// A seat's points of the round: minus the cards it still holds (the loser -1, the others 0). Pure.
int RoundPoints(int cardsHeld);

// The card's place in the order Old Maid's hands are sorted by: by suit (clubs highest, then
// spades, hearts, diamonds), within a suit by rank code. Pure.
int SortValue(TKarte card);

}  // namespace oldmaid

#endif
