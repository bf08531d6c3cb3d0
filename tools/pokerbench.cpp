// The poker evaluator's speed on one core: evaluations of pre-drawn random seven-card hands per
// second of processor time (EvaluatePokerHand, without the best five), and comparisons of two such hands per second
// (ComparePokerHands, which evaluates both), and the time the computer player's win estimate
// (CalcWinProbabilityTimed, six players) takes on random flop, turn and river spots. Run by
// `make bench` in the Release build.
//
// Usage: pokerbench [--seconds S]
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/pile.h"
#include "games/casino/poker_eval.h"
#include "games/casino/poker_win.h"
#include "table/glu.h"
#include "tools/pokerdeal.h"

namespace {

constexpr size_t kHands = 4096;
constexpr double kGoal = 100e6;
volatile long gSink;  // the results go somewhere, so the work cannot be left out

std::vector<THand64> DrawHands() {
    TPokerRandom random(68);
    std::vector<THand64> hands(kHands);
    for (THand64& h : hands) {
        int deck[52];
        for (int i = 0; i < 52; ++i)
            deck[i] = i;
        for (int i = 0; i < 7; ++i) {
            std::swap(deck[i], deck[i + static_cast<int>(random.Below(static_cast<uint32_t>(52 - i)))]);
            h.cards[h.anz++] = PokerDeckCard(deck[i]);
        }
    }
    return hands;
}

// The processor time of this thread in seconds: on a busy machine the wall clock would count the
// time other processes had the core.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs passes over the hands until the processor time is up; the operations per processor second.
template <typename Pass>
double Rate(double seconds, size_t perPass, Pass pass) {
    pass();  // warm the caches
    const double start = ThreadSeconds();
    long passes = 0;
    double elapsed = 0;
    do {
        pass();
        ++passes;
        elapsed = ThreadSeconds() - start;
    } while (elapsed < seconds);
    return static_cast<double>(passes) * static_cast<double>(perPass) / elapsed;
}

// Deals the pile's cards from the shuffled deck.
void SetPile(int pile, const int* deck, int count) {
    TSpieler& p = spi(pile);
    p.anzahl = count;
    for (int i = 0; i < count; ++i)
        p.slot(i + 1).karte = PokerDeckCard(deck[i]);
    handsyncfromcards(p);
}

// The win estimate of seat 1 against six players (in the hand and at the table) on `spots` random
// spots, flop, turn and river in turn: the mean and the slowest processor time in milliseconds.
void EstimateTimes(int spots, double& mean, double& slowest, long& checksum) {
    TPokerRandom random(70);
    mean = slowest = 0;
    for (int spot = 0; spot < spots; ++spot) {
        int deck[52];
        for (int i = 0; i < 52; ++i)
            deck[i] = i;
        for (int i = 0; i < 7; ++i)
            std::swap(deck[i], deck[i + static_cast<int>(random.Below(static_cast<uint32_t>(52 - i)))]);
        SetPile(1, deck, 2);
        SetPile(12, deck + 2, 3 + spot % 3);
        float p1 = 0, p2 = 0;
        const double start = ThreadSeconds();
        poker::CalcWinProbabilityTimed(1, 6, 6, p1, p2);
        const double ms = (ThreadSeconds() - start) * 1000;
        mean += ms;
        slowest = std::max(slowest, ms);
        checksum += static_cast<long>(p1 * 1000);
    }
    mean /= spots;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 2;
    for (int i = 1; i + 1 < argc; i += 2)
        if (!std::strcmp(argv[i], "--seconds"))
            seconds = std::atof(argv[i + 1]);
    const std::vector<THand64> hands = DrawHands();

    long checksum = 0;  // keeps the work from being optimised away
    TPokerHandResult result;
    const double evaluations = Rate(seconds, kHands, [&] {
        for (const THand64& h : hands) {
            EvaluatePokerHand(h, false, result);
            checksum += result.category + result.further[0];
        }
    });
    const double comparisons = Rate(seconds, kHands, [&] {
        for (size_t i = 0; i < kHands; ++i)
            checksum += ComparePokerHands(hands[i], hands[(i + 1) % kHands]);
    });
    std::printf(
        "poker evaluations: %.1f million per second (EvaluatePokerHand, 7 cards, one core; "
        "goal 100 million: %.0f %%)\n",
        evaluations / 1e6, 100 * evaluations / kGoal);
    std::printf("poker comparisons: %.1f million per second (ComparePokerHands, two 7-card hands, one core)\n",
                comparisons / 1e6);
    double mean = 0, slowest = 0;
    constexpr int kSpots = 300;
    EstimateTimes(kSpots, mean, slowest, checksum);
    std::printf("poker win estimate: %.2f ms mean, %.2f ms slowest (CalcWinProbabilityTimed, six players, %d random "
                "flop, turn and river spots, one core)\n",
                mean, slowest, kSpots);
    gSink = checksum;
    return 0;
}
