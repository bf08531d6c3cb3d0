#include "core/percent.h"

#include <cstdint>

std::string formatpercent(int a, int b, int decimals) {
    // Whole percent first, then the remainder scaled up decimal by decimal; both divisions truncate.
    const int64_t c = static_cast<int64_t>(a) * 100;
    const int64_t whole = b > 0 ? c / b : 0;
    int64_t rest = c - whole * b;
    for (int i = 0; i < decimals; ++i)
        rest *= 10;
    const int64_t fraction = b > 0 ? rest / b : 0;
    std::string f = std::to_string(fraction);
    if (static_cast<int>(f.size()) < decimals)
        f.insert(0, static_cast<size_t>(decimals) - f.size(), '0');
    return std::to_string(whole) + "." + f + "%";
}
