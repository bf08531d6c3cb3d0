// The framework's stopwatches: the controller times stretches of its frame with them, and the
// developer panel shows each timer's share of the time since the last reset.
#include <cmath>

#include "framework/qlxapp.h"
#include "framework/qlxerrors.h"
#include "platform/ticks.h"

namespace {
void CheckTimer(int n) {
    if (n < 0 || n > 20) throw ERangeError();
}
}  // namespace

bool TQLXApplication::ResetTimers(int count) {
    if (count > 20) count = 20;
    timers.start = plat::GetTickCount();
    timers.count = count;
    for (int i = 1; i <= count; ++i) timers.totals[i] = 0;
    return false;
}

void TQLXApplication::StartTimer(int n) {
    CheckTimer(n);
    const uint32_t now = plat::GetTickCount();
    if (n == 0)
        timers.start = now;
    else
        timers.stamps[n] = now;
}

bool TQLXApplication::StopTimer(int n) {
    CheckTimer(n);
    const uint32_t stamp = n == 0 ? timers.start : timers.stamps[n];
    // Plain differences of the wrapping tick counter.
    const uint32_t elapsed = plat::GetTickCount() - stamp;
    if (elapsed >= 1) timers.totals[n] += elapsed;
    return false;
}

std::string TQLXApplication::TimerResultText() const {
    const uint32_t total = plat::GetTickCount() - timers.start;
    std::string text = "Zeit gesamt: " + std::to_string(total) + " ms";
    for (int i = 1; i <= timers.count && i <= 20; ++i) {
        // Shown in the millisecond of the reset, no time has passed: every share is 0 %.
        const long p = total == 0 ? 0 : std::lround(static_cast<double>(timers.totals[i]) / total * 100);
        text += "\n\rNr. " + std::to_string(i) + " " + timers.labels[i] + ": " + std::to_string(p) + " %";
    }
    return text;
}

void TQLXApplication::ShowResultDialog() {
    MessageDialog(TimerResultText(), GetFragment("f_dialog_spielergebnis"), mtOk, "!" + GetFragment("f_dialog_weiter"), 0,
                  false);
}
