// The trick games' shared play machinery: the step machine of one trick and the take of a trick.
#include "games/trick/trick_steps.h"

#include "core/controller.h"
#include "table/glu.h"

namespace trick {

void FlyTrickToWinner(int trickPile, int winner) {
    const int to = winner + 6;
    const int onPile = TablePile(to).anzahl;
    const int n = TablePile(trickPile).anzahl;
    for (int t = 1; t <= n; ++t) {
        // With 3 cards in the trick and 5 on the pile, the flights go from 3 to 6, 2 to 7 and 1 to
        // 8, starting at 0, 0.1 and 0.2 seconds.
        const TTrickFlight f = TrickFlight(n, onPile, t);
        movecard(trickPile, f.fromIndex, to, f.toIndex, 1, 2, 14, f.delay);
    }
}

void PlayTrickStep(TGameState& gs, const TTrickStepHooks& hooks) {
    switch (gs.step) {
        case stAsk:
            // The hooks called without a test must be set, since calling an empty std::function
            // throws.
            hooks.ask(gs);
            return;
        case stChosen:
            hooks.chosen(gs);
            return;
        case stLanded:
            hooks.landed(gs);
            return;
        case stTrickFull:
            if (hooks.trickFull)
                hooks.trickFull(gs);
            // The step is set after the hook, so a step set by trickFull is overwritten.
            gs.step = StepAfter(stTrickFull);
            return;
        case stCollect:
            hooks.collect(gs);
            return;
        case stCollected:
            // Here the step changes first: the collected hook already sees stAsk and can still
            // choose another step.
            gs.step = StepAfter(stCollected);
            if (hooks.collected)
                hooks.collected(gs);
            return;
        default:
            return;
    }
}

void TakeTrick(TGameState& gs, int trickPile, int winner, const std::function<void()>& beforeRecord,
               const std::function<void()>& afterRecord) {
    // Set before the hooks run, so both find the winner on turn.
    gs.akspieler = winner;
    if (beforeRecord)
        beforeRecord();
    cg.SubmitMove(mkFlowStep, winner, 0, nullptr, false, false);
    if (afterRecord)
        afterRecord();
    FlyTrickToWinner(trickPile, winner);
    // Set last, overriding a step set by either hook; the next PlayTrickStep then goes on to
    // stAsk.
    gs.step = stCollected;
}

}  // namespace trick
