// The program-wide uniform random source. Every random choice of the program draws from it,
// so a test can seed it and replay a game exactly.
#ifndef ZZ_FRAMEWORK_QLXRANDOM_H
#define ZZ_FRAMEWORK_QLXRANDOM_H

#include <cstdint>

// A whole number 0 <= r < range (0 when range <= 0).
int Random(int range);
// A real number 0 <= r < 1.
double RandomReal();
// Seeds from the clock (Pascal's Randomize).
void Randomize();
// Seeds with a fixed value; tests use it to replay.
void RandSeed(uint32_t seed);

// The random source's whole state as 625 words (saved games carry it, so that a loaded game
// draws exactly what the saved one would have drawn).
constexpr int kRandomStateWords = 625;
void GetRandomState(uint32_t* words);
// False, with the source unchanged, for words that are no state of it.
bool SetRandomState(const uint32_t* words);

#endif
