// The random source of the poker generator and benchmark: a fixed seed gives the same cards on
// every machine (no library distribution stands between the numbers and the cards).
#ifndef ZZ_TOOLS_POKERDEAL_H
#define ZZ_TOOLS_POKERDEAL_H

#include <cstdint>

#include "core/cards.h"

// SplitMix64: small, fast and fully determined by its seed.
struct TPokerRandom {
    uint64_t state;
    explicit TPokerRandom(uint64_t seed) : state(seed) {}
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in 0..n-1 (multiply and shift, redrawing the few values that would favour some).
    uint32_t Below(uint32_t n) {
        uint64_t m = static_cast<uint64_t>(static_cast<uint32_t>(Next())) * n;
        if (static_cast<uint32_t>(m) < n) {
            const uint32_t threshold = (0u - n) % n;
            while (static_cast<uint32_t>(m) < threshold)
                m = static_cast<uint64_t>(static_cast<uint32_t>(Next())) * n;
        }
        return static_cast<uint32_t>(m >> 32);
    }
};

// Card i of the 52 (0..51): rank index i % 13 (two to ace), suit i / 13 + 1.
inline TKarte PokerDeckCard(int i) {
    static const int codes[13] = {rkTwo,  rkThree, rkFour, rkFive,  rkSix,  rkSeven, rkEight,
                                  rkNine, rkTen,   rkJack, rkQueen, rkKing, rkAce};
    return makek(codes[i % 13], i / 13 + 1);
}

#endif
