/*
 * Works out Schwimmen's rules from the arguments alone and keeps no state between calls. HandValue
 * builds on CardValue and yields tenths, the scale in which NextStep and RoundPoints compare the
 * seats, read from index 1. Only DealerSeat draws a random number.
 */
#include "games/family/schwimmen_rulebook.h"

#include <algorithm>

#include "framework/qlxrandom.h"

namespace schwimmen {

int CardValue(TKarte c) {
    switch (c.rank) {
        case rkSeven:
            return 7;
        case rkEight:
            return 8;
        case rkNine:
            return 9;
        case rkJack:
        case rkQueen:
        case rkKing:
        case rkTen:
            return 10;
        case rkAce:
            return 11;
        default:
            return 0;
    }
}

int HandValue(const TSwimHand& h, bool pasch) {
    int best = 0;
    for (int suit = 1; suit <= 4; ++suit) {
        int sum = 0;
        for (const TKarte& c : h)
            if (c.suit == suit)
                sum += CardValue(c);
        best = std::max(best, 10 * sum);
    }
    // The rank check keeps three empty slots from counting as three of a rank. Three sevens reach
    // only 70 by suit, so they rise to 305.
    if (pasch && h[0].rank != 0 && h[0].rank == h[1].rank && h[1].rank == h[2].rank)
        best = std::max(best, h[0].rank == rkAce ? kKnack : kPasch);
    return best;
}

std::string ValueText(int value) {
    return value % 10 == 5 ? std::to_string(value / 10) + ",5" : std::to_string(value / 10);
}

TNext NextStep(const int values[kMaxSeats + 1], int players, bool knocked, int sinceKnock, int passes, int& knackSeat) {
    knackSeat = 0;
    for (int s = 1; s <= players; ++s)
        if (values[s] == kKnack) {
            knackSeat = s;
            return snKnack;
        }
    // With four seats the hands are compared once sinceKnock reaches 3; this comes before the pass
    // check, so a knocked round ends rather than renewing its middle.
    if (knocked && sinceKnock >= players - 1)
        return snShowdown;
    if (passes >= players)
        return snRenewMiddle;
    return snTurn;
}

bool MayKnock(bool knocked) {
    return !knocked;
}

int RoundPoints(const int values[kMaxSeats + 1], int players, bool positive, int points[kMaxSeats + 1]) {
    int low = values[1], high = values[1];
    for (int s = 2; s <= players; ++s) {
        low = std::min(low, values[s]);
        high = std::max(high, values[s]);
    }
    const int target = positive ? high : low;
    for (int s = 1; s <= players; ++s)
        points[s] = values[s] != target ? 0 : positive ? 1 : -1;
    return target;
}

THand Deck() {
    THand deck;
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = rkSeven; rank <= rkAce; ++rank)
            handaddk(deck, makek(rank, suit));
    return deck;
}

int DealerSeat(int entry, int players) {
    if (entry >= 2 && entry - 1 <= players)
        return entry - 1;
    // With four players Random(3) gives 0 to 2, hence seats 2 to 4.
    return players >= 2 ? Random(players - 1) + 2 : 1;
}

int DealerEntry(int entry, int players, bool down) {
    // With three players, entry 6 steps down to 4, but up through 7 and round to 1.
    for (int guard = 0; guard < 8 && entry > players + 1; ++guard) {
        entry += down ? -1 : 1;
        if (entry < 1 || entry > 7)
            entry = 1;
    }
    return entry;
}

}  // namespace schwimmen
