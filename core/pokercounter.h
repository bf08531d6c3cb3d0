// The Poker counter: counters of a series of Poker matches and the rank weights per betting
// stage that the Poker computer player multiplies into its hand estimate.
#ifndef ZZ_CORE_POKERCOUNTER_H
#define ZZ_CORE_POKERCOUNTER_H

#include <cstdint>

#include "core/parray.h"

class TPokerCounter {
public:
    int32_t limit = 0;
    int32_t rounds = 0;
    int32_t matches = 0;
    PArray<int32_t, 0, 6> points;
    int32_t playerCount = 0;
    PArray<PArray<int32_t, 1, 13>, 1, 4> holeCards;  // [stage][rank code]
    PArray<PArray<float, 1, 13>, 2, 4> weights;      // [stage][rank code]

    void Reset();
    void CountMatch();
    void CountRound();
    bool LimitReached() const;
    void AddPoints(int seat, int value);
    // Counts the first two cards of every seat still in the game that holds more than one card.
    bool CountHoleCards(int stage);
};

// The shell's one counter (nullptr until it creates it).
TPokerCounter*& PokerCounter();

#endif
