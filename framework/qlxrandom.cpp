/*
 * Keeps one Mersenne Twister engine that draws, seeding, saving and restoring all reach through
 * Engine(), so each draw moves the state GetRandomState writes out. Until something seeds or
 * restores it, the sequence starts from the fixed seed 12345.
 */
#include "framework/qlxrandom.h"

#include <chrono>
#include <random>
#include <sstream>

namespace {
std::mt19937& Engine() {
    static std::mt19937 engine(12345u);
    return engine;
}
}  // namespace

int Random(int range) {
    if (range <= 0) return 0;
    std::uniform_int_distribution<int> d(0, range - 1);
    return d(Engine());
}

double RandomReal() {
    std::uniform_real_distribution<double> d(0.0, 1.0);
    return d(Engine());
}

void Randomize() {
    const auto t = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    Engine().seed(static_cast<uint32_t>(t ^ (t >> 32)));
}

void RandSeed(uint32_t seed) { Engine().seed(seed); }

// The engine's own text form is the only portable way into its state: 624 words and the index.
void GetRandomState(uint32_t* words) {
    std::stringstream s;
    s << Engine();
    for (int i = 0; i < kRandomStateWords; ++i) {
        unsigned long v = 0;
        s >> v;
        words[i] = static_cast<uint32_t>(v);
    }
}

bool SetRandomState(const uint32_t* words) {
    if (words[kRandomStateWords - 1] > 624)
        return false;
    std::stringstream s;
    for (int i = 0; i < kRandomStateWords; ++i)
        s << words[i] << ' ';
    // The words are read into a local engine first, so a failed read leaves the shared one as it
    // was.
    std::mt19937 e;
    s >> e;
    if (s.fail())
        return false;
    Engine() = e;
    return true;
}
