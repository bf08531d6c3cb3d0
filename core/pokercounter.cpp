/*
 * Keeps the running totals of a match series, the tally of hole cards by stage and rank, and the
 * rank weights by stage. Reset must run before the other methods, as it sets the limit and fills
 * the weights. One shared instance is reached through PokerCounter.
 */
#include "core/pokercounter.h"

#include "framework/qlxapp.h"

#include "core/controller.h"
#include "core/results.h"

// Returns a reference to the pointer so that the creator can assign through it; other callers must
// expect null.
TPokerCounter*& PokerCounter() {
    static TPokerCounter* counter = nullptr;
    return counter;
}

namespace {
// Columns by card: two .. six, seven, eight, nine, ten, jack, queen, king, ace.
const int kRankOfColumn[13] = {9, 10, 11, 12, 13, 1, 2, 3, 7, 4, 5, 6, 8};
// One row each for stages 2, 3 and 4. Reset files them by rank code: the ace of stage 3 is column
// 12, code 8, so weights[3][8] becomes 1.41.
const float kWeights[3][13] = {
    {0.62f, 0.72f, 0.77f, 0.82f, 0.87f, 0.92f, 1.03f, 1.08f, 1.13f, 1.18f, 1.23f, 1.28f, 1.38f},
    {0.58f, 0.66f, 0.73f, 0.76f, 0.89f, 0.93f, 0.99f, 1.08f, 1.16f, 1.23f, 1.26f, 1.32f, 1.41f},
    {0.50f, 0.61f, 0.72f, 0.77f, 0.85f, 0.89f, 0.99f, 1.11f, 1.21f, 1.25f, 1.29f, 1.36f, 1.49f},
};
}  // namespace

void TPokerCounter::Reset() {
    limit = 20;
    rounds = 0;
    matches = 0;
    for (int s = 1; s <= SeatCount && s <= 6; ++s)
        points[s] = 0;
    // Must follow the zeroing: a fresh series starts with match 1 and round 1 already counted.
    CountMatch();
    CountRound();
    // The framework's first ten stopwatches start a fresh series with the counter.
    if (TQLXApplication* app = QLXApp()) app->ResetTimers(10);
    for (int stage = 1; stage <= 4; ++stage)
        for (int rank = 9; rank <= 13; ++rank)
            holeCards[stage][rank] = 0;
    for (int stage = 2; stage <= 4; ++stage)
        for (int c = 0; c < 13; ++c)
            weights[stage][kRankOfColumn[c]] = kWeights[stage - 2][c];
}

void TPokerCounter::CountMatch() {
    playerCount = SeatCount;
    ++matches;
}

void TPokerCounter::CountRound() {
    ++rounds;
}

bool TPokerCounter::LimitReached() const {
    return matches >= limit;
}

// A seat outside 0..6 raises ERangeError.
void TPokerCounter::AddPoints(int seat, int value) {
    points[seat] += value;
}

bool TPokerCounter::CountHoleCards(int stage) {
    for (int s = 1; s <= SeatCount && s <= 6; ++s) {
        // The counter counts the hands of the game being played.
        const TResultHooks& game = CurrentResultHooks();
        if (game.SeatActive && !game.SeatActive(s))
            continue;
        const TSpieler& pile = TablePile(s);
        if (pile.anzahl <= 1)
            continue;
        // The count test above guarantees two cards; a hidden card has rank 0 and is not tallied.
        // Repeating a stage adds the same cards again.
        for (int i = 1; i <= 2; ++i) {
            const int rank = pile.slot(i).karte.rank;
            if (rank >= 1 && rank <= 13)
                holeCards[stage][rank] += 1;
        }
    }
    return false;
}
