/*
 * Gives a 32-bit millisecond count from the steady clock or a replacement function, and a sleep
 * that ignores the replacement.
 */
#include "platform/ticks.h"

#include <chrono>
#include <thread>

namespace plat {

namespace {
std::function<uint32_t()>& Source() {
    static std::function<uint32_t()> source;
    return source;
}
}  // namespace

uint32_t GetTickCount() {
    if (Source()) return Source()();
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Unsigned differences survive the wrap: 5 - 4294967290 gives 11.
    return static_cast<uint32_t>(ms);
}

void SetTickSource(std::function<uint32_t()> source) { Source() = std::move(source); }

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace plat
