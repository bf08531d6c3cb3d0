// The controller's worker threads. Computer players think on the main thread, so the computer-
// player worker only clears its mailbox and ends; the shell keeps the object until shut-down, where
// it is told to end and waited for before anything it could touch is freed.
#ifndef ZZ_CORE_WORKERS_H
#define ZZ_CORE_WORKERS_H

#include <atomic>
#include <cstdint>
#include <thread>

#include "core/cards.h"

class TAIThread {
public:
    // Starts at once.
    TAIThread();
    // Waits for the thread if nobody did.
    ~TAIThread();
    TAIThread(const TAIThread&) = delete;
    TAIThread& operator=(const TAIThread&) = delete;

    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    // Blocks until the thread has ended; later calls return at once.
    void WaitFor();
    bool Finished() const { return finished_; }

    // The mailbox of a background request.
    int32_t requestKind = 0;
    THand cards1;
    THand cards2;
    int32_t result = 0;
    uint8_t pending = 0;
    uint8_t ready = 0;

private:
    void Execute();
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

#endif
