/*
 * Answers the rule questions of a round from its arguments alone and keeps nothing between calls.
 * The legality and trick functions share two conventions: a led card of rank 0 means that nothing
 * is led yet, and every trick card carries its seat in `hi`. Ranks are compared through a place
 * table because the rank codes are not in playing order: the ten has code 7, the king 6. Scoring
 * is layered, RoundScore asking DurchmarschSeat, which asks SonneSeat first, so at most one of the
 * two names a seat.
 */
#include "games/family/hearts_rulebook.h"

namespace hearts {
namespace {
// Rank codes 1..14 to their place within a suit: two (9) lowest up to the ace (21), the joker 22.
constexpr int kRankPlace[15] = {0, 14, 15, 16, 18, 19, 20, 17, 21, 9, 10, 11, 12, 13, 22};
// Suit codes 1..4 (clubs, spades, hearts, diamonds) to their weight in the sorting order.
constexpr int kSuitWeight[5] = {0, 4, 2, 1, 3};

int RankPlace(int rank) {
    return rank >= 1 && rank <= 14 ? kRankPlace[rank] : 0;
}
int SuitWeight(int suit) {
    return suit >= 1 && suit <= 4 ? kSuitWeight[suit] : 0;
}
template <typename Pred>
THand Keep(const THand& hand, Pred pred) {
    // Cards are copied in hand order with their `hi`, so a caller that stores hand positions there
    // gets them back.
    THand h;
    for (int i = 1; i <= hand.anz; ++i)
        if (pred(hand.k(i)))
            handaddk(h, hand.k(i));
    return h;
}
}  // namespace

bool IsQueenOfSpades(TKarte c) {
    return c.rank == rkQueen && c.suit == suSpades;
}

bool IsTwoOfClubs(TKarte c) {
    return c.rank == rkTwo && c.suit == suClubs;
}

int CardPoints(TKarte c) {
    if (IsQueenOfSpades(c))
        return 13;
    return c.suit == suHearts ? 1 : 0;
}

int HandPoints(const THand& h) {
    int n = 0;
    for (int i = 1; i <= h.anz; ++i)
        n += CardPoints(h.k(i));
    return n;
}

// The factor 30 is larger than the highest place, 22, so suits never mix: the queen of spades
// gives 19 + 60 = 79, the two of diamonds 9 + 90 = 99.
int OrderValue(int suit, int rank) {
    return RankPlace(rank) + 30 * SuitWeight(suit);
}

int OrderValue2(int suit, int rank) {
    return (25 - RankPlace(rank)) + 30 * SuitWeight(suit);
}

bool Beats(TKarte card, TKarte best) {
    return card.suit == best.suit && RankPlace(card.rank) > RankPlace(best.rank);
}

int TrickWinner(const THand& trick) {
    if (trick.anz == 0)
        return 0;
    // The lead fixes the suit: Beats demands the suit of the best card so far, which therefore
    // stays the led one, and a discard cannot win.
    TKarte best = trick.k(1);
    for (int i = 2; i <= trick.anz; ++i)
        if (Beats(trick.k(i), best))
            best = trick.k(i);
    return best.hi;
}

THand LegalCards(const THand& hand, TKarte led, bool broken, bool firstTrick) {
    if (led.rank == 0) {
        THand out = Keep(hand, IsTwoOfClubs);
        if (out.anz > 0)
            return out;
        // A hand of hearts only leaves nothing here, and then all of it may be led even before
        // hearts are broken.
        out = Keep(hand, [&](TKarte c) { return broken || c.suit != suHearts; });
        return out.anz > 0 ? out : hand;
    }
    THand out = Keep(hand, [&](TKarte c) { return c.suit == led.suit; });
    if (out.anz == 0)
        out = hand;
    if (firstTrick) {
        // On the first trick no points may be discarded while other cards remain.
        const THand clean = Keep(out, [](TKarte c) { return CardPoints(c) == 0; });
        return clean.anz > 0 ? clean : hand;
    }
    return out;
}

bool BreaksHearts(TKarte card) {
    return card.suit == suHearts;
}

int FirstLeader(const THand hands[kSeats + 1]) {
    for (int s = 1; s <= kSeats; ++s)
        for (int i = 1; i <= hands[s].anz; ++i)
            if (IsTwoOfClubs(hands[s].k(i)))
                return s;
    return 0;
}

bool Follows(TKarte card, TKarte led, const THand& hand) {
    if (led.rank == 0)
        return true;
    for (int i = 1; i <= hand.anz; ++i)
        if (hand.k(i).suit == led.suit)
            return card.suit == led.suit;
    return true;
}

int PassDirection(int roundCounter) {
    static const int kDirection[4] = {-1, 1, 2, 0};
    // The remainder of a negative counter is negative, so it is moved up into 0..3: -1 uses index
    // 3.
    const int r = roundCounter % 4;
    return kDirection[r < 0 ? r + 4 : r];
}

int PassReceiver(int seat, int direction) {
    // Seat 4 with direction -1 gives 5, wrapped to 1; seat 1 with direction 2 gives -1, wrapped to
    // 3.
    int r = seat - direction;
    while (r > kSeats)
        r -= kSeats;
    while (r < 1)
        r += kSeats;
    return r;
}

int SonneSeat(const TTaken& taken, bool sonneOption) {
    if (!sonneOption)
        return 0;
    for (int s = 1; s <= kSeats; ++s)
        if (taken.cards[s] == kAllCards)
            return s;
    return 0;
}

int DurchmarschSeat(const TTaken& taken, bool sonneOption) {
    // Every card includes every point, so a Sonne must be ruled out first; with the option off the
    // same seat counts as a Durchmarsch.
    if (SonneSeat(taken, sonneOption) != 0)
        return 0;
    for (int s = 1; s <= kSeats; ++s)
        if (taken.points[s] == kAllPoints)
            return s;
    return 0;
}

int RoundScore(const TTaken& taken, bool sonneOption, int seat) {
    const int sonne = SonneSeat(taken, sonneOption);
    const int durchmarsch = DurchmarschSeat(taken, sonneOption);
    if (seat == sonne || seat == durchmarsch)
        return 0;
    if (sonne != 0)
        return 2 * kAllPoints;
    if (durchmarsch != 0)
        return kAllPoints;
    return seat >= 1 && seat <= kSeats ? taken.points[seat] : 0;
}

}  // namespace hearts
