// The poker evaluator's speed on one core: evaluations of pre-drawn random seven-card hands per
// second of processor time (EvaluatePokerHand, without the best five), and comparisons of two such hands per second
// (ComparePokerHands, which evaluates both). Run by `make bench` in the Release build.
//
// Usage: pokerbench [--seconds S]
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "games/casino/poker_eval.h"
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
    gSink = checksum;
    return 0;
}
