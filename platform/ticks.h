// The millisecond tick counter (32 bits, wrapping), replaceable by a fake clock in tests.
#ifndef ZZ_PLATFORM_TICKS_H
#define ZZ_PLATFORM_TICKS_H

#include <cstdint>
#include <functional>

namespace plat {

uint32_t GetTickCount();
// Replaces the clock; an empty function returns to the real one.
void SetTickSource(std::function<uint32_t()> source);
// Sleeps the calling thread (used only by waits that have nothing to draw).
void SleepMs(int ms);

}  // namespace plat

#endif
