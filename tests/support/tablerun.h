// Frames of the card table as the main form runs them, for the games' flow tests: landed flights
// handed to the controller, the controller's turn, the animation tick.
#ifndef ZZ_TESTS_SUPPORT_TABLERUN_H
#define ZZ_TESTS_SUPPORT_TABLERUN_H

#include <gtest/gtest.h>

#include "core/controller.h"
#include "table/glu.h"
#include "tests/support/fakes.h"

inline void RunTableFrame(FakeClock& clock) {
    clock.Advance(16);
    TFinishedFlight done;
    while (FlightsInProgress <= 0 && TakeFinishedFlight(done))
        cg.RemovePlayedCard(done.fromPile, done.fromIndex);
    cg.AITurn();
    AnimateFrame();
}

// Frames until the seat on turn owes a move: the prompt's code; -1 once the round's results are
// shown; 0, with a test failure, when neither happens within `limit` frames.
inline int RunTableToPrompt(FakeClock& clock, int limit) {
    for (int n = 0; n < limit; ++n) {
        if (cg.gs.promptState == psAwaiting && FlightsInProgress == 0)
            return cg.gs.prompt.code;
        if (MenuButtonMode == 2)
            return -1;
        RunTableFrame(clock);
    }
    ADD_FAILURE() << "no prompt within " << limit << " frames (phase " << int(cg.gs.phase) << ", step "
                  << cg.gs.step << ")";
    return 0;
}

#endif
