/*
 * Counts card points and answers trump and following questions from a TCardOrder the caller has
 * filled. Place and IsTrump ask OnDeck first, because suit and rank index the tables directly and
 * a card outside the deck would read past them. Follows rests on IsTrump for both cards.
 */
#include "games/trick/trick_rulebook.h"

namespace trick {

int CardAugen(int rank) {
    switch (rank) {
        case rkJack:
            return 2;
        case rkQueen:
            return 3;
        case rkKing:
            return 4;
        case rkTen:
            return 10;
        case rkAce:
            return 11;
        default:
            return 0;
    }
}

int HandAugen(const THand& hand) {
    int sum = 0;
    for (int i = 1; i <= hand.anz; ++i)
        sum += CardAugen(hand.k(i).rank);
    return sum;
}

bool OnDeck(TKarte card) {
    return card.suit >= 1 && card.suit <= 4 && card.rank >= 1 && card.rank <= 14;
}

int Place(const TCardOrder& order, TKarte card) {
    return OnDeck(card) ? order.place[card.suit - 1][card.rank - 1] : 0;
}

bool IsTrump(const TCardOrder& order, TKarte card) {
    return OnDeck(card) && order.trump[card.suit - 1][card.rank - 1];
}

THand TrumpList(const TCardOrder& order) {
    // The trumps hold the top places, so the places from the top down list them in their order.
    THand trumps;
    // Cards sharing a place come out by suit, then by rank. A trump must have a place from 1 to 56
    // to be listed.
    for (int place = 4 * 14; place >= 1; --place)
        for (int suit = 1; suit <= 4; ++suit)
            for (int rank = 1; rank <= 14; ++rank)
                if (order.place[suit - 1][rank - 1] == place && order.trump[suit - 1][rank - 1])
                    handaddk(trumps, makek(rank, suit));
    return trumps;
}

bool Follows(const TCardOrder& order, TKarte card, TKarte lead) {
    if (lead.rank <= 0)
        return true;
    if (IsTrump(order, lead))
        return IsTrump(order, card);
    // The suit alone is not enough: a card of the led suit that is a trump does not follow a plain
    // lead.
    return card.suit == lead.suit && !IsTrump(order, card);
}

}  // namespace trick
