// Counters of the benchmark's GL call layer (tools/glcount.cpp).
#ifndef ZZ_TOOLS_GLCOUNT_H
#define ZZ_TOOLS_GLCOUNT_H
#include <cstdint>

struct TGLCount {
    bool counting = false;  // the counting layer is linked in
    uint64_t calls = 0;   // every counted call
    uint64_t states = 0;  // of those, the state changes (enable, bind, blend, depth, stencil, ...)
};
extern TGLCount GLCount;
#endif
