// The move time limit: the timer of the seat on turn, its warning stages, and the limits other
// players announce for their own turns.
#include <algorithm>
#include <random>

#include "core/controller.h"
#include "net/netz.h"
#include "platform/ticks.h"

namespace {

// The limits of the choices 2..7 ("5 Sek. pro Zug" .. "60 Sek. pro Zug"), ms.
constexpr int32_t kLimits[8] = {0, 0, 5000, 10000, 15000, 20000, 30000, 60000};
constexpr int32_t kShortestMs = 100;
constexpr int32_t kLongestMs = 60000;

// The quick timer's lengths for the choices 2, 3 and 4: a base step times 0..3.
int32_t QuickLength(int option) {
    // Its own generator: the game's random sequence must stay alike on every machine.
    static std::minstd_rand generator(std::random_device{}());
    static const int32_t kStep[5] = {0, 0, 200, 400, 1000};
    const int32_t base = option == 4 ? 1000 : kStep[option];
    return base * static_cast<int32_t>(generator() % 4) + (option == 2 ? 0 : base);
}

struct WarningRow {
    int32_t stage;
    int32_t atMost;  // fires when the time left is at most this (ms)
    int32_t result;
    int32_t next;
};

constexpr WarningRow kWarnings[] = {
    {0, 20000, 20, 1}, {1, 10000, 10, 2}, {1, 17000, 17, 1}, {-1, 57000, 57, 0}, {-1, 60000, 60, -1}, {2, 5000, 5, 3},
    {3, 3000, 3, 4},   {4, 2000, 2, 5},   {5, 1000, 1, 6},   {6, 100, 0, 7},    {7, -100, 100, 8},
};

}  // namespace

bool TNetz::StartMoveTimer(int lengthMs) {
    int32_t l = lengthMs == -1 ? 0 : lengthMs;
    if (timerSuspended && cg.gs.akspieler == 1)
        return false;
    const int o = cg.netTimeLimit;
    if (o <= 1 || o > 7 || timerRunning)
        return false;
    timerRunning = true;
    timerStart = plat::GetTickCount();
    timerDefault = false;
    if (l == 0) {
        timerDefault = true;
        timerLength = quickTimer && quickTimer() && o <= 4 ? QuickLength(o) : kLimits[o];
    } else {
        timerLength = l;
    }
    // A length of nothing would end the move at once and leave nothing to divide by.
    timerLength = std::clamp(timerLength, kShortestMs, kLongestMs);
    timerStage = o == 2 ? 1 : o >= 6 ? -1 : 0;
    if (l == 0 && cg.gs.phase != 5)
        SendTimeLimit(LocalToNetSeatFor(cg.gs.akspieler, ownSeat, cg.seatCount), timerLength / 100);
    return false;
}

double TNetz::MoveTimeLeft() const {
    if (!timerRunning || timerLength <= 0 || (timerSuspended && cg.gs.akspieler == 1))
        return 0.0;
    const int32_t left = static_cast<int32_t>(timerStart + static_cast<uint32_t>(timerLength) - plat::GetTickCount());
    return std::clamp(static_cast<double>(left) / timerLength, 0.0, 1.0);
}

int TNetz::MoveTimerWarning(bool advance) {
    if (!timerRunning || timerSuspended)
        return -1;
    if (timerStage == 8)
        return 100;
    const int32_t r = static_cast<int32_t>(timerStart + static_cast<uint32_t>(timerLength) - plat::GetTickCount());
    if (advance)
        for (const WarningRow& row : kWarnings)
            if (row.stage == timerStage && r <= row.atMost) {
                timerStage = row.next;
                return row.result;
            }
    if (timerStage <= 0)
        return -1;
    const int32_t seconds = r / 1000;
    return seconds > 10 ? -1 : seconds;
}

void TNetz::PushLimit(int seat, int value) {
    if (limitCount >= 10)
        return;
    limitSeat[limitCount] = seat;
    limitValue[limitCount] = value;
    ++limitCount;
}

bool TNetz::PopLimit(int& seat, int& value) {
    if (limitCount <= 0)
        return false;
    seat = limitSeat[0];
    value = limitValue[0];
    for (int i = 1; i < limitCount; ++i) {
        limitSeat[i - 1] = limitSeat[i];
        limitValue[i - 1] = limitValue[i];
    }
    --limitCount;
    return true;
}

void TNetz::ApplyPendingLimits() {
    const int onTurn = cg.gs.akspieler;
    if (!HasLimits() || onTurn == 1 || cg.gs.promptState != psAwaiting)
        return;
    int seat = 0, value = 0;
    PopLimit(seat, value);
    if (seat == onTurn)
        StartMoveTimer(value * 100);
    else
        PushLimit(seat, value);
}

bool TNetz::RemoteTurnOverdue(int localSeat, int64_t turn, bool remote) {
    const int o = cg.netTimeLimit;
    const uint32_t now = plat::GetTickCount();
    if (!isHost || !remote || o <= 1 || o > 7) {
        watchSeat = 0;
        watchTurn = -1;
        watchSeen.clear();
        overdueSeat = 0;
        return false;
    }
    if (localSeat != watchSeat) {
        // A new turn: the watch starts, and the host no longer plays for anyone.
        watchSeat = localSeat;
        watchTurn = turn;
        watchSeen.assign(1, {turn, now});
        watchStart = now;
        overdueSeat = 0;
    } else if (turn != watchTurn) {
        // The next prompt of the same turn: a seat the host plays for stays played to its end;
        // otherwise, when the seat's move brought the table somewhere new, the seat has moved in
        // time and the next prompt has a limit of its own. An answer that brought the table back
        // to where it stood at an earlier prompt of this turn is no move: the time runs on from
        // that prompt, so answers that change nothing, or undo what the ones before did, never
        // hold the table.
        watchTurn = turn;
        const auto seen = std::find_if(watchSeen.begin(), watchSeen.end(),
                                       [turn](const std::pair<int64_t, uint32_t>& e) { return e.first == turn; });
        if (overdueSeat != localSeat)
            watchStart = seen != watchSeen.end() ? seen->second : now;
        if (seen == watchSeen.end())
            watchSeen.emplace_back(turn, watchStart);
    }
    if (overdueSeat == localSeat)
        return true;
    // The seat's own machine moves at the limit; the grace covers the way its move takes.
    if (static_cast<int32_t>(now - watchStart) < kLimits[o] + kRemoteGraceMs)
        return false;
    overdueSeat = localSeat;
    const int net = LocalToNetSeatFor(localSeat, ownSeat, cg.seatCount);
    Log("Zeitlimit von Platz " + std::to_string(net) + " abgelaufen: der Host zieht.");
    return true;
}
