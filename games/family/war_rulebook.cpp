/*
 * Judges a two-pile card battle from plain counts and turned cards, keeping no state between
 * calls. Leader finds the strongest turned card through CardValue, and IsWar compares the other
 * seats with that one by Tie. The small count functions then size the cards a war takes, while
 * RoundOver and WarsWorth turn the counts into a round's end and a score.
 */
#include "games/family/war_rulebook.h"

#include <algorithm>

namespace war {

int CardValue(TKarte card) {
    // By rank code: seven, eight, nine, jack, queen, king, ten, ace, two .. six, joker.
    static const int kValue[15] = {0, 14, 15, 16, 18, 19, 20, 17, 21, 9, 10, 11, 12, 13, 22};
    // The range check comes before the lookup, so a bad rank never indexes the table; entry 0 is
    // only filler.
    return card.rank >= 1 && card.rank <= 14 ? kValue[card.rank] : 0;
}

int DeckSize(bool jokers) {
    return jokers ? 54 : 52;
}

bool Tie(TKarte a, TKarte b, bool jokers) {
    if (jokers && (a.rank == rkJoker || b.rank == rkJoker))
        return true;
    return a.rank == b.rank;
}

int Leader(const TWarTable& t) {
    int leader = 1;
    for (int s = 2; s <= t.players && s <= kSeats; ++s) {
        const TWarSeat& seat = t.seats[s];
        const TWarSeat& best = t.seats[leader];
        if (seat.battle == 0)
            continue;
        // Seat 1 is only a starting guess: with an empty battle pile it yields to the first seat
        // that has turned a card.
        if (best.battle == 0) {
            leader = s;
            continue;
        }
        const int a = CardValue(seat.top), b = CardValue(best.top);
        if (a > b || (a == b && seat.hand > best.hand))
            leader = s;
    }
    return leader;
}

bool IsWar(const TWarTable& t, bool jokers) {
    if (t.seats[1].battle == 0)
        return false;
    const int leader = Leader(t);
    const TWarSeat& lead = t.seats[leader];
    bool war = false;
    for (int s = 1; s <= t.players && s <= kSeats; ++s) {
        const TWarSeat& seat = t.seats[s];
        if (s == leader || seat.battle == 0 || lead.battle == 0 || !Tie(seat.top, lead.top, jokers))
            continue;
        war = true;
        // A seat with nothing left to lay cannot fight the war.
        if (seat.hand + seat.won == 0 || lead.hand + lead.won == 0)
            return false;
    }
    return war;
}

int CardsNeededForWar(int hand, int won) {
    return std::min(4, hand + won);
}

int FaceDownCards(int hand) {
    // Four cards in hand give 3 and two give 1; an empty hand gives -1, which the clamp lifts to
    // 0.
    return std::clamp(hand - 1, 0, 3);
}

bool TakesWonPile(int hand, int won, int needed) {
    return hand < needed && won > 0;
}

int RoundOver(const TWarTable& t, const int wars[], int warsLimit) {
    int answer = 0;
    for (int s = 1; s <= t.players && s <= kSeats; ++s) {
        const TWarSeat& seat = t.seats[s];
        if (seat.hand + seat.won + seat.battle == 0)
            answer = -s;
        if (warsLimit > 0 && wars[s] >= warsLimit)
            answer = s;
    }
    return answer;
}

int WarsWorth(int cards) {
    // Ten cards give 12 / 4 / 2 = 1 and eighteen give 20 / 4 / 2 = 2; four would give 0 and are
    // lifted to 1.
    return cards > 2 ? std::max(1, (cards + 2) / 4 / 2) : 0;
}

}  // namespace war
