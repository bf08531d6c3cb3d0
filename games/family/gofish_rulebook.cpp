/*
 * Answers rule questions from the values passed in and keeps no state between calls. FindBook and
 * CardsOfRank return copies stamped with 1-based hand positions. Those positions go stale once the
 * hand changes, so RankToEnd has to run before the cards are gathered, not after.
 */
#include "games/family/gofish_rulebook.h"

#include <algorithm>

namespace gofish {

int CardsForPlayers(int cards, int players) {
    cards = std::clamp(cards, 5, 9);
    if (players >= 1 && cards * players > 52)
        cards = 52 / players;
    return cards;
}

int BookSize(bool pairs) {
    return pairs ? 2 : 4;
}

int Books(int cards, bool pairs) {
    return cards / BookSize(pairs);
}

int FindBook(const THand& hand, int bookSize, THand& book) {
    handclear(book);
    for (int i = 1; i <= hand.anz; ++i) {
        const int rank = hand.k(i).rank;
        if (handcountrank(hand, rank) < bookSize)
            continue;
        // Stops at bookSize: with pairs and three sevens in hand, the third seven stays out of the
        // book.
        for (int j = 1; j <= hand.anz && book.anz < bookSize; ++j)
            if (hand.k(j).rank == rank) {
                TKarte c = hand.k(j);
                c.hi = static_cast<uint16_t>(j);
                handaddk(book, c);
            }
        return rank;
    }
    return 0;
}

bool HoldsRank(const THand& hand, int rank) {
    return rank > 0 && handhasrank(hand, rank);
}

THand CardsOfRank(const THand& hand, int rank) {
    THand sel;
    for (int i = 1; i <= hand.anz; ++i)
        if (hand.k(i).rank == rank) {
            TKarte c = hand.k(i);
            c.hi = static_cast<uint16_t>(i);
            handaddk(sel, c);
        }
    return sel;
}

void RankToEnd(THand& hand, int rank) {
    const int n = std::clamp(static_cast<int>(hand.anz), 0, kHandSize);
    // With rank 7, a hand of ranks 7 9 7 6 becomes 9 6 7 7.
    std::stable_partition(hand.cards, hand.cards + n, [rank](const TKarte& c) { return c.rank != rank; });
}

bool MayAsk(const TGoFishSeats& t, int seat) {
    return seat >= 1 && seat <= t.players && seat <= kSeats && seat != t.onTurn && t.cards[seat] > 0;
}

int NextAskable(const TGoFishSeats& t, int seat) {
    const int n = t.players;
    for (int k = 1; k <= n; ++k) {
        // From seat 3 of 4 this tries 4, 1, 2 and lastly 3 itself.
        const int s = (std::max(seat, 0) + k - 1) % n + 1;
        if (MayAsk(t, s))
            return s;
    }
    return 0;
}

TOutOfCards OutOfCards(bool endFlag, int drawCount, int stock, bool everyHandEmpty) {
    TOutOfCards r;
    if (endFlag || (drawCount == 0 && everyHandEmpty)) {
        r.endRound = true;
        return r;
    }
    if (drawCount <= 0 || stock <= 0) {
        r.passTurn = true;
        return r;
    }
    r.draw = std::min(drawCount, stock);
    // Tests the option, not the cards drawn: with drawCount 3 and one card in stock, the seat
    // draws one and plays on.
    r.passTurn = drawCount == 1;
    return r;
}

bool RoundOver(const TGoFishSeats& t, int stock) {
    if (stock > 0)
        return false;
    for (int s = 1; s <= t.players && s <= kSeats; ++s)
        if (t.cards[s] > 0)
            return false;
    return true;
}

int SortValue(TKarte card) {
    // By rank code: seven, eight, nine, jack, queen, king, ten, ace, two .. six, joker; by suit code:
    // clubs, spades, hearts, diamonds.
    static const int kOrder[15] = {0, 14, 15, 16, 18, 19, 20, 17, 21, 9, 10, 11, 12, 13, 22};
    static const int kSuit[5] = {0, 4, 1, 2, 3};
    if (card.rank < 1 || card.rank > 14 || card.suit < 1 || card.suit > 4)
        return 0;
    // Ranks lie 4 apart and suits take 1 to 4, so ranks never overlap: the ace of clubs gives 960,
    // the king of spades 959. The lowest real card gives 912, above the 0 for invalid codes.
    return 1000 - (4 * (30 - kOrder[card.rank]) + kSuit[card.suit]);
}

}  // namespace gofish
