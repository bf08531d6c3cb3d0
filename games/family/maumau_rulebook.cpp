/*
 * Holds the Mau-Mau rules as functions that read only their arguments and keep no game state, so
 * the same inputs give the same answer. The special role of a card is the base: the suit to
 * follow, the test of a play and the turn of direction all look it up in the rules passed in.
 * Penalties, the round's end and the scores are plain arithmetic on counters and hands the caller
 * supplies.
 */
#include "games/family/maumau_rulebook.h"

namespace maumau {

int SpecialRole(TKarte card, const TRules& rules) {
    if (card.rank == 0)
        return 0;
    // The scan runs from the highest role down, so a rank bound to two roles takes the higher one.
    // An unbound role holds -1 and matches no card.
    for (int role = mmPlayAgain; role >= mmDrawTwo; --role)
        if (rules.sonderkarten[role - mmDrawTwo] == card.rank)
            return role;
    return 0;
}

int SuitToFollow(TKarte top, int wished, const TRules& rules) {
    return SpecialRole(top, rules) == mmWish && wished >= 1 && wished <= 4 ? wished : top.suit;
}

bool MayLay(TKarte card, TKarte top, int wished, int pending, const TRules& rules) {
    if (card.rank == 0 || top.rank == 0)
        return false;
    const bool onWish = SpecialRole(top, rules) == mmWish;
    const int suit = SuitToFollow(top, wished, rules);
    const int role = SpecialRole(card, rules);
    const bool cardWishes = role == mmWish;
    bool allowed = card.rank == top.rank || card.suit == suit || cardWishes;
    // On a wish card this replaces the test above: equal rank no longer counts, only the suit to
    // follow or, if the house rule permits, another wish card.
    if (onWish)
        allowed = (card.suit == suit && !cardWishes) || (cardWishes && rules.bubeaufbube);
    // A penalty is passed on only by a card of its own role.
    if ((pending == mmDrawTwo || pending == mmSitOut) && role != pending)
        allowed = false;
    // Until a suit is wished nothing may follow, not even a second wish card.
    if (onWish && wished == 0)
        allowed = false;
    return allowed;
}

bool ForgotMau(const TRules& rules, int cardsInHand, bool announced) {
    return rules.mauzwang && cardsInHand == 1 && !announced;
}

// Three stacked draw-twos count 1, 2, 3 and cost six cards when they add up; otherwise the counter
// stays at 1 and costs two.
int PenaltyAfter(int counter, bool addsUp) {
    return addsUp || counter == 0 ? counter + 1 : counter;
}

int DrawPenaltyCards(int counter) {
    return 2 * counter;
}

int DirectionAfter(TKarte card, int direction, const TRules& rules) {
    if (SpecialRole(card, rules) != mmReverse)
        return direction;
    return direction == 1 ? 2 : 1;
}

bool RoundOver(int passesInARow, int players, int cardsOfSeatOnTurn) {
    return passesInARow >= players || cardsOfSeatOnTurn == 0;
}

int CardPoints(TKarte card) {
    static const int kPoints[14] = {0, 7, 50, 9, 10, 10, 10, 10, 1, 2, 3, 4, 5, 6};
    return card.rank >= 1 && card.rank <= 13 ? kPoints[card.rank] : 0;
}

int HandPoints(const THand& hand) {
    int sum = 0;
    for (int i = 1; i <= hand.anz; ++i)
        sum += CardPoints(hand.k(i));
    return sum;
}

// With hands worth 0, 12 and 57 and seat 1 winning, positive scoring gives 69, 0, 0, the other way
// 0, -12, -57.
void RoundScores(const int handPoints[kMaxSeats + 1], int players, int winner, bool noWinner, const TRules& rules,
                 int scores[kMaxSeats + 1]) {
    int all = 0;
    for (int s = 1; s <= players; ++s)
        all += handPoints[s];
    for (int s = 1; s <= players; ++s) {
        if (noWinner)
            scores[s] = 0;
        else if (rules.positivwertung)
            scores[s] = s == winner ? all : 0;
        else
            scores[s] = -handPoints[s];
    }
}

// Both rank loops need the rank codes from seven to ace and from two to six to be consecutive.
THand Deck(int sets) {
    THand deck;
    for (int set = 0; set < sets; ++set)
        for (int suit = 1; suit <= 4; ++suit)
            for (int rank = rkSeven; rank <= rkAce; ++rank)
                handaddk(deck, makek(rank, suit));
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = rkTwo; rank <= rkSix; ++rank)
            handaddk(deck, makek(rank, suit));
    return deck;
}

int RankFromOption(int position) {
    static const int kRanks[14] = {-1,      rkAce,  rkTwo, rkThree, rkFour,  rkFive, rkSix,
                                   rkSeven, rkNine, rkTen, rkJack,  rkQueen, rkKing, rkEight};
    return position >= 1 && position <= 13 ? kRanks[position] : -1;
}

}  // namespace maumau
