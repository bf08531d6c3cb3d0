// Writes the pre-flop table data/pfp.txt: for each of the 169 starting hands (a pair, two ranks of
// one suit, two ranks of two suits) and 2 to 7 players, the chance to win against the other
// players' random hands (a pot shared by a tie counts its share), simulated with the program's own
// evaluator on random deals from a fixed seed. Byte layout: 13 x 13 records of 12 bytes, record
// (r1, r2) at ((r1 - 1) x 13 + (r2 - 1)) x 12, bytes 0..5 off-suit and 6..11 suited for 2..7
// players, each the chance x 255 rounded. The two orders of a hand get the same bytes; a pair
// writes its chances in both halves.
//
// Usage: gen_pfp <output file> [--deals N] [--threads N]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "games/casino/poker_eval.h"
#include "tools/pokerdeal.h"

namespace {

constexpr uint64_t kSeed = 0x5A52505046ull;  // fixed: the table is the same on every run

struct TJob {
    int r1, r2;  // rank indices 0..12, r1 >= r2
    bool suited;
    int players;
    double chance = 0;
};

double Simulate(const TJob& job, long deals) {
    TPokerRandom random(kSeed ^ (static_cast<uint64_t>(job.r1) << 40) ^ (static_cast<uint64_t>(job.r2) << 32) ^
                        (static_cast<uint64_t>(job.suited) << 24) ^ static_cast<uint64_t>(job.players));
    // The two hole cards: clubs, and the second of clubs too when suited, else of spades.
    const int a = job.r1, b = 13 * (job.suited ? 0 : 1) + job.r2;
    int rest[50];
    int n = 0;
    for (int i = 0; i < 52; ++i)
        if (i != a && i != b)
            rest[n++] = i;
    const int opponents = job.players - 1;
    const int drawn = 5 + 2 * opponents;
    THand64 own, other;
    own.anz = other.anz = 7;
    own.cards[0] = PokerDeckCard(a);
    own.cards[1] = PokerDeckCard(b);
    TPokerHandResult ownResult, otherResult;
    double won = 0;
    for (long d = 0; d < deals; ++d) {
        // A partial shuffle draws the board and the opponents' cards from the rest.
        for (int i = 0; i < drawn; ++i)
            std::swap(rest[i], rest[i + static_cast<int>(random.Below(static_cast<uint32_t>(n - i)))]);
        for (int i = 0; i < 5; ++i)
            own.cards[2 + i] = other.cards[2 + i] = PokerDeckCard(rest[i]);
        EvaluatePokerHand(own, false, ownResult);
        int sharing = 1;
        bool lost = false;
        for (int o = 0; o < opponents && !lost; ++o) {
            other.cards[0] = PokerDeckCard(rest[5 + 2 * o]);
            other.cards[1] = PokerDeckCard(rest[6 + 2 * o]);
            EvaluatePokerHand(other, false, otherResult);
            const int order = ComparePokerResults(ownResult, otherResult);
            lost = order == 2;
            sharing += order == 0;
        }
        if (!lost)
            won += 1.0 / sharing;
    }
    return won / static_cast<double>(deals);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gen_pfp <output file> [--deals N] [--threads N]\n");
        return 2;
    }
    const std::string output = argv[1];
    long deals = 600000;
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 2; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--deals"))
            deals = std::max(1L, std::atol(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--threads"))
            threads = static_cast<unsigned>(std::max(1, std::atoi(argv[i + 1])));
    }

    std::vector<TJob> jobs;
    for (int r1 = 0; r1 < 13; ++r1)
        for (int r2 = 0; r2 <= r1; ++r2)
            for (int suited = 0; suited <= (r1 != r2 ? 1 : 0); ++suited)
                for (int players = 2; players <= 7; ++players)
                    jobs.push_back({r1, r2, suited != 0, players});

    const auto start = std::chrono::steady_clock::now();
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (size_t j; (j = next++) < jobs.size();)
                jobs[j].chance = Simulate(jobs[j], deals);
        });
    for (std::thread& w : workers)
        w.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::vector<uint8_t> table(kPreflopTableBytes, 0);
    for (const TJob& job : jobs) {
        const auto byte = static_cast<uint8_t>(std::lround(job.chance * 255));
        for (bool suitedHalf : {false, true}) {
            if (suitedHalf != job.suited && job.r1 != job.r2)
                continue;
            table[PreflopByteIndex(job.r1 + 1, job.r2 + 1, suitedHalf, job.players)] = byte;
            table[PreflopByteIndex(job.r2 + 1, job.r1 + 1, suitedHalf, job.players)] = byte;
        }
    }
    const std::string temporary = output + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
        if (!out) {
            std::fprintf(stderr, "gen_pfp: cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    std::filesystem::rename(temporary, output);
    // The largest standard error of a chance at this number of deals, in table steps (1/255).
    const double error = 0.5 / std::sqrt(static_cast<double>(deals)) * 255;
    std::printf(
        "gen_pfp: %zu starting hands x player counts, %ld deals each, %u threads, %.1f s; "
        "standard error at most %.3f of a table step\n",
        jobs.size(), deals, threads, seconds, error);
    return 0;
}
