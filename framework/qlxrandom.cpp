#include "framework/qlxrandom.h"

#include <chrono>
#include <random>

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
