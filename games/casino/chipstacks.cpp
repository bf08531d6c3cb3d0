#include "games/casino/chipstacks.h"

#include <cmath>
#include <cstdint>

namespace {
// The rounded sine term of one index; the first indices come from a table made once, since the
// War table lays out every card of its piles each frame.
int32_t SineTerm(int v, double scale) {
    return static_cast<int32_t>(std::nearbyint(std::sin(v / 10.0) * scale));
}
constexpr int kTabled = 64;
struct TSineTable {
    int32_t a[kTabled], b[kTabled];
    TSineTable() {
        for (int i = 0; i < kTabled; ++i) {
            a[i] = SineTerm(i, 2000);
            b[i] = SineTerm(i, 4000);
        }
    }
};
}  // namespace

float JitterFromIndices(int a, int b, int c) {
    static const TSineTable table;
    // nearbyint rounds halves to even under the default rounding mode.
    const int32_t s1 = a >= 0 && a < kTabled ? table.a[a] : SineTerm(a, 2000);
    const int32_t s2 = b >= 0 && b < kTabled ? table.b[b] : SineTerm(b, 4000);
    // The sum is taken in 64 bits so that large indices cannot overflow; the callers' indices keep
    // it well inside 32 bits.
    const int64_t x = int64_t{a} * 41237 + int64_t{b} * 23157 + int64_t{c} * 5171 + s1 + s2;
    return static_cast<float>(x % 77) / 77.0f;
}
