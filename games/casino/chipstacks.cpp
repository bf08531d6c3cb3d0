#include "games/casino/chipstacks.h"

#include <cmath>
#include <cstdint>

float JitterFromIndices(int a, int b, int c) {
    // nearbyint rounds halves to even under the default rounding mode.
    const int32_t s1 = static_cast<int32_t>(std::nearbyint(std::sin(a / 10.0) * 2000));
    const int32_t s2 = static_cast<int32_t>(std::nearbyint(std::sin(b / 10.0) * 4000));
    // The sum is taken in 64 bits so that large indices cannot overflow; the callers' indices keep
    // it well inside 32 bits.
    const int64_t x = int64_t{a} * 41237 + int64_t{b} * 23157 + int64_t{c} * 5171 + s1 + s2;
    return static_cast<float>(x % 77) / 77.0f;
}
