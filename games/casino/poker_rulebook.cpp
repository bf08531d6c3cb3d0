// The showdown of the rule book: the winners of a pot among the seats' hands.
#include "games/casino/poker_rulebook.h"

#include <algorithm>

namespace poker {

// --- Showdown -----------------------------------------------------------------------------------

bool PokerShowdownReads(const bool (&eligible)[6], int n, const TPokerShowdownSeat (&seats)[6], int seat) {
    // Seats count from 1 while the arrays start at 0. The range test comes first, so seat 0 or 7
    // never reaches an index.
    return seat >= 1 && seat <= std::min(n, 6) && eligible[seat - 1] && seats[seat - 1].state == 1;
}

void PokerShowdownWinners(const THand64 (&sevens)[6], const bool (&eligible)[6], int n,
                          TPokerShowdownSeat (&seats)[6]) {
    // All six entries are cleared, also those beyond n. The card flags are cleared further down
    // and only for seats that are read.
    for (TPokerShowdownSeat& s : seats) {
        s.potWinner = 0;
        s.winnings = 0;
    }
    TPokerHandResult best;
    best.category = -1;  // every hand beats it
    TPokerHandResult result;
    for (int seat = 1; seat <= std::min(n, 6); ++seat) {
        if (!PokerShowdownReads(eligible, n, seats, seat))
            continue;
        TPokerShowdownSeat& s = seats[seat - 1];
        const THand64& seven = sevens[seat - 1];
        EvaluatePokerHand(seven, true, result);
        // The flags follow the order of the seven cards, so each is looked up in the best five.
        // Places beyond seven.anz stay 0.
        for (int j = 0; j < 7; ++j) {
            s.combinationFlags[j] = 0;
            if (j < seven.anz)
                for (int i = 0; i < result.bestFive.anz; ++i)
                    if (ksame(result.bestFive.cards[i], seven.cards[j]))
                        s.combinationFlags[j] = 1;
        }
        const int order = ComparePokerResults(result, best);
        // A better hand takes the mark from earlier winners, while an equal one only adds its own.
        // With pair, flush, equal flush, the last two seats end up marked.
        if (order == 1) {
            best = result;
            for (TPokerShowdownSeat& other : seats)
                other.potWinner = 0;
            s.potWinner = 1;
        } else if (order == 0) {
            s.potWinner = 1;
        }
    }
}

}  // namespace poker
