/*
 * Answers deck, pair and draw questions from the arguments alone and keeps nothing between calls.
 * Draw checks run through SeatRight, which wraps seat numbers, and InSeats, which guards the cards
 * array; under the neighbour rule DrawAllowed accepts just the seat DrawSource finds.
 */
#include "games/family/oldmaid_rulebook.h"

namespace oldmaid {
namespace {
bool Black(TKarte c) {
    return c.suit == suClubs || c.suit == suSpades;
}
// The seat k places to the right of the seat on turn.
int SeatRight(const TOldMaidSeats& t, int k) {
    // With 4 players and seat 1 on turn, k = 1 gives 0, which wraps to seat 4. The loops end only
    // if players is at least 1.
    int seat = t.reversed ? t.onTurn + k : t.onTurn - k;
    while (seat > t.players)
        seat -= t.players;
    while (seat < 1)
        seat += t.players;
    return seat;
}
bool InSeats(const TOldMaidSeats& t, int seat) {
    return seat >= 1 && seat <= t.players && seat <= kSeats;
}
}  // namespace

THand DeckFrom(const THand& full, int oldMaidCard) {
    THand deck;
    for (int i = 1; i <= full.anz; ++i) {
        const TKarte c = full.k(i);
        if (oldMaidCard != kJoker && c.rank == rkQueen && c.suit != suSpades)
            continue;
        handaddk(deck, makek(c.rank, c.suit));
    }
    if (oldMaidCard == kJoker)
        handaddk(deck, makek(rkJoker, suClubs));
    return deck;
}

bool IsOldMaid(TKarte card, int oldMaidCard) {
    return oldMaidCard == kJoker ? card.rank == rkJoker : card.rank == rkQueen && card.suit == suSpades;
}

bool MakesPair(TKarte a, TKarte b, bool colourRule) {
    return a.rank == b.rank && a.rank != rkJoker && (!colourRule || Black(a) == Black(b));
}

int FindPair(const THand& hand, bool colourRule, THand& pair) {
    // The first two cards of the rank (colour 0: any, 1 black, 2 red), with their positions.
    auto firstTwo = [&](int rank, int colour) {
        // Cleared on each try, so a lone black card does not linger when the red cards are tried.
        handclear(pair);
        for (int i = 1; i <= hand.anz && pair.anz < 2; ++i) {
            TKarte c = hand.k(i);
            if (c.rank != rank || (colour == 1 && !Black(c)) || (colour == 2 && Black(c)))
                continue;
            // The position goes into the copy, leaving the hand untouched.
            c.hi = static_cast<uint16_t>(i);
            handaddk(pair, c);
        }
        return pair.anz == 2;
    };
    for (int i = 1; i <= hand.anz; ++i) {
        const int rank = hand.k(i).rank;
        if (rank == 0 || rank == rkJoker)
            continue;
        // With the colour rule, 7 of clubs, 7 of hearts, 7 of spades gives positions 1 and 3.
        if (colourRule ? (firstTwo(rank, 1) || firstTwo(rank, 2)) : firstTwo(rank, 0))
            return rank;
    }
    handclear(pair);
    return 0;
}

int CardsFor(int seat, int players, int deckSize) {
    if (players < 1)
        return 0;
    // 49 cards for 4 players: 12 each, and the remainder 1 gives seat 1 a 13th.
    return deckSize / players + (seat <= deckSize % players ? 1 : 0);
}

int DrawSource(const TOldMaidSeats& t) {
    for (int k = 1; k < t.players; ++k) {
        const int s = SeatRight(t, k);
        if (InSeats(t, s) && t.cards[s] > 0)
            return s;
    }
    return 0;
}

bool DrawAllowed(const TOldMaidSeats& t, bool anySeat, int seat, int position) {
    // DrawSource returns 0 when no other seat holds cards, so seat 0 must be ruled out before
    // comparing.
    const bool seatAllowed =
        anySeat ? InSeats(t, seat) && seat != t.onTurn && t.cards[seat] > 0 : seat != 0 && seat == DrawSource(t);
    return seatAllowed && position >= 1 && position <= t.cards[seat];
}

int LastCardSeat(const TOldMaidSeats& t) {
    int cards = 0, seat = 0;
    for (int s = 1; s <= t.players && s <= kSeats; ++s) {
        cards += t.cards[s];
        if (t.cards[s] > 0)
            seat = s;
    }
    // With more cards held, seat is merely the highest seat holding any.
    return cards == 1 ? seat : 0;
}

int RoundPoints(int cardsHeld) {
    return -cardsHeld;
}

int SortValue(TKarte card) {
    // Steps of 100 keep suits apart while rank codes stay below 100: suit 1 rank 5 gives 405, suit
    // 2 rank 14 gives 314.
    return 500 - 100 * card.suit + card.rank;
}

}  // namespace oldmaid
