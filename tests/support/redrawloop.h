// The main loop driven as it runs drawing on change, one pass at a time on a fake clock: the tests of
// what the loop draws and leaves undrawn.
#ifndef ZZ_TESTS_SUPPORT_REDRAWLOOP_H
#define ZZ_TESTS_SUPPORT_REDRAWLOOP_H

#include <cstdint>

#include "framework/qlxapp.h"
#include "tests/support/fakes.h"

// One pass of the main loop a frame's time later; the frames it drew.
inline int LoopPass(TQLXApplication& app, FakeClock& clock) {
    clock.Advance(16);
    const int64_t before = app.redraw.drawnFrames;
    app.DoFrame(false);
    return static_cast<int>(app.redraw.drawnFrames - before);
}

// Passes until one draws nothing (at most 400); the frames drawn on the way, or -1 when the picture
// never came to rest.
inline int LoopUntilRest(TQLXApplication& app, FakeClock& clock) {
    int drawn = 0;
    for (int i = 0; i < 400; ++i) {
        const int d = LoopPass(app, clock);
        if (d == 0)
            return drawn;
        drawn += d;
    }
    return -1;
}

#endif
