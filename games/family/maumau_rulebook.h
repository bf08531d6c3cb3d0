// Mau-Mau's rule book: its rules over plain data passed in, with no controller, table or window
// behind them, so that they can be read and tested on their own. Crazy Eights is the same game.
//
// A card goes onto the discard pile when it shares the top card's suit or rank. Five special roles
// can be bound to ranks: draw two, sit out, wish a suit (the eight always wishes), reverse the
// direction and play again. The round ends when a seat has laid its last card or every seat has
// passed in a row; the cards left in the hands are then counted.
#ifndef ZZ_GAMES_FAMILY_MAUMAU_RULEBOOK_H
#define ZZ_GAMES_FAMILY_MAUMAU_RULEBOOK_H

#include <cstdint>

#include "core/cards.h"

namespace maumau {

// The special roles; a card's role is the highest whose bound rank is its rank.
enum : int32_t { mmDrawTwo = 31, mmSitOut = 32, mmWish = 33, mmReverse = 34, mmPlayAgain = 35 };
constexpr int kRoles = 5;
constexpr int kMaxSeats = 6;

// The house rules of a match.
struct TRules {
    int32_t sonderkarten[kRoles] = {rkSeven, rkAce, rkEight, -1, -1};  // "special cards": rank of roles 31..35, -1 none
    bool bubeaufbube = false;    // "jack on jack": a wish card may be laid on a wish card
    bool positivwertung = true;  // "positive scoring": the winner scores the others' points
    bool mauzwang = true;        // "Mau duty": a last card not announced costs two cards
};

// The special role of a card under the rules (mmDrawTwo .. mmPlayAgain), 0 for a plain card or
// no card (rank 0).
int SpecialRole(TKarte card, const TRules& rules);

// The suit a card laid on `top` must have: the wished suit (1..4) on a wish card, else the top
// card's suit.
int SuitToFollow(TKarte top, int wished, const TRules& rules);

// Whether `card` may be laid on `top`. `wished` is the suit wished on a wish card (0: the wish is
// still to be made, and nothing may be laid yet). `pending` is mmDrawTwo or mmSitOut while the
// seat faces that penalty, which only a card of the same role passes on; else 0. A plain card
// matches the suit to follow or the top card's rank; a wish card goes on any card but a wish
// card, and on one only with `bubeaufbube`; on a wish card only the wished suit counts, not the
// rank. False when either card is missing.
bool MayLay(TKarte card, TKarte top, int wished, int pending, const TRules& rules);

// Whether a seat failed its Mau duty: it holds one card it did not announce.
bool ForgotMau(const TRules& rules, int cardsInHand, bool announced);

// The penalty counter after one more draw-two or sit-out card of a stack: raised when stacked
// cards of its role add up (an option of each role) or nothing is counted yet, else kept.
// DrawPenaltyCards: the cards to draw for a counter.
int PenaltyAfter(int counter, bool addsUp);
int DrawPenaltyCards(int counter);

// The direction of play (1 clockwise, 2 against) after `card` is laid: turned by a reverse card.
int DirectionAfter(TKarte card, int direction, const TRules& rules);

// The round is over: the seat on turn has no card left, or every seat has passed in a row.
bool RoundOver(int passesInARow, int players, int cardsOfSeatOnTurn);

// The points a card left in the hand costs: the eight 50, the others their face value, ten and
// picture cards 10, the ace 1.
int CardPoints(TKarte card);
int HandPoints(const THand& hand);

// The scores of a round for seats 1..players (index 0 unused): with no winner (every seat passed)
// nothing; with positive scoring the winner gets the sum of every hand's points and the others 0;
// else every seat loses its own points.
void RoundScores(const int handPoints[kMaxSeats + 1], int players, int winner, bool noWinner, const TRules& rules,
                 int scores[kMaxSeats + 1]);

// The deck of a round, unshuffled: per set (1 or 2) the ranks seven to ace of the four suits,
// once the ranks two to six: 52 cards with one set, 84 with two.
THand Deck(int sets);

// The rank code of a position 1..13 of the options' rank lists (ace, two .. six, seven, nine,
// ten, jack, queen, king; 13 the eight); -1 outside.
int RankFromOption(int position);

}  // namespace maumau

#endif
