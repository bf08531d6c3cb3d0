// The graphics auto-configuration's rules: the video-memory classes, the benchmark's counters and
// what they decide, the full-screen mode it picks and the report of the figures.
#ifndef ZZ_FRAMEWORK_QLXAUTOCONFIG_H
#define ZZ_FRAMEWORK_QLXAUTOCONFIG_H

#include <cstdint>
#include <string>

#include "framework/qlxapp.h"
#include "framework/qlxfullscreen.h"

// Frames drawn in one second of each test scene.
struct TBenchmarkCounts {
    int32_t plain640 = 0;   // scene 1 at 640 x 480 x 16
    int32_t shadow800 = 0;  // scene 2 (shadows) at 800 x 600 x 32
    int32_t plain800 = 0;   // scene 1 at 800 x 600 x 32
    int32_t high800 = 0;    // scene 3 (many shadows) at 800 x 600 x 32
};

// The memory classes by megabytes (bytes / 1,000,000): the sizes graphics cards are sold with,
// from 64 MB (class A only) and 128 MB (A and B) up; class C starts at 256 MB.
bool InMemoryClassA(int mb);
bool InMemoryClassB(int mb);
bool InMemoryClassC(int mb);

// The memory estimate: the position of the first listed mode that the class allows (0: none) and
// the shadow figure that class stands for.
int MemoryEstimate(int mb, const tFullScreen& modes, TBenchmarkCounts& counts);
// After the benchmark: the rules that lift the shadow figure; answers the depth penalty.
int AfterBenchmark(int mb, TBenchmarkCounts& counts);
// A 640 x 480 mode that was not measured counts as the sum of the others when they were.
void FillPlain640(TBenchmarkCounts& counts);
// The decision table; noAux: the context has no auxiliary buffer (no soft shadows).
TQLXGraphicsChoice ChooseGraphics(const TBenchmarkCounts& counts, int penalty, bool noAux);
// The full-screen mode for the choice: its size, else smaller ones, else 16 bits (0: none listed).
int FindFullScreenMode(const TQLXGraphicsChoice& choice, const tFullScreen& modes, int screenWidth,
                       int screenHeight);
// The figures as the "9" switch shows them; lines end in LF CR.
std::string BenchmarkReport(const TBenchmarkCounts& counts, int mb, uint64_t bytes);

#endif
