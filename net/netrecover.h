// Lost players: the liveness checker that stands beside the keep-alives, and the bounded wait a
// dropped seat makes for a move under way.
#ifndef ZZ_NET_NETRECOVER_H
#define ZZ_NET_NETRECOVER_H

#include <cstdint>
#include <functional>

// The silence a guest may keep before it sends a keep-alive, and the silence after which the host
// gives a guest up (ms).
constexpr uint32_t kKeepAliveMs = 5000;
constexpr uint32_t kSilenceLimitMs = 30000;
// The longest a dropped seat waits for a move under way to end (ms).
constexpr uint32_t kDropWaitMs = 10000;

// A second liveness watch with two time windows. Nothing stamps or enables it, so both windows
// stay shut; it keeps its thresholds and shows in the status summary.
class TNetzSpecialChecker {
public:
    TNetzSpecialChecker() { Reset(false); }
    void Reset(bool internet);
    void OnTick() {}
    void OnReceive() {}
    void OnSend() {}
    // Open while stamped, enabled and within the middle (first) or the largest (second) threshold.
    bool FirstWindowOpen(uint32_t now);
    bool SecondWindowOpen(uint32_t now);

    uint32_t firstStamp = 0;
    uint32_t secondStamp = 0;
    int32_t cachedCount = 0;
    int32_t thresholds[3] = {};
    int32_t spare = 0;
    bool enabled = false;
};

// Runs frames while running() answers true, at most limitMs by the tick counter; false when the
// limit ended the wait.
bool WaitWhileRunning(const std::function<bool()>& running, const std::function<void()>& frame, uint32_t limitMs);

#endif
