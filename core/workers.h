// The controller's worker threads. The computer-player worker runs the jobs a computer player
// posts (a search on its own copy of what it reads), one after another, so that no frame waits for
// a decision; the main thread looks for each job's result in later frames. The shell keeps the
// object until shut-down, where it is told to end and waited for before anything it could touch is
// freed; jobs still waiting then are dropped.
//
// The music worker owns the music player: every command that may block (open, play, pause,
// resume, volume, close) runs on it. The main thread posts requests into one record under the
// worker's lock; the worker sleeps on a condition variable until a request comes, serves one
// request per round in a fixed order, and while a track plays wakes a few times a second to see
// whether it has ended.
#ifndef ZZ_CORE_WORKERS_H
#define ZZ_CORE_WORKERS_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "core/cards.h"

class TSoundContainer;

class TAIThread {
public:
    // Starts at once.
    TAIThread();
    // Waits for the thread if nobody did.
    ~TAIThread();
    TAIThread(const TAIThread&) = delete;
    TAIThread& operator=(const TAIThread&) = delete;

    void Terminate();
    bool Terminated() const { return terminated_; }
    // Blocks until the thread has ended; later calls return at once.
    void WaitFor();
    bool Finished() const { return finished_; }

    // Queues a job for the worker; false (the job dropped) once the worker was told to end.
    bool Post(std::function<void()> job);
    // Jobs queued and not yet begun.
    int Pending() const;
    // The processor time of the finished jobs so far in milliseconds (the benchmark's share of the
    // decisions).
    double BusyMs() const { return static_cast<double>(busyUs_.load(std::memory_order_acquire)) / 1000.0; }

private:
    void Execute();
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    std::atomic<int64_t> busyUs_{0};
    std::thread thread_;
};

// A request to play part of a named track: start and end in thousandths of its length; reopen
// opens the file again even when one is open.
struct TMusicPlayRequest {
    bool set = false;
    std::string name;
    int32_t start = 0, end = 0;
    bool reopen = false;
};

// The requests waiting for the music worker. Two requests of one kind merge into one (the later
// data wins).
struct TMusicRequests {
    bool watchEnd = false;  // a track started: see whether it has ended
    bool resume = false;
    bool pause = false;
    int32_t volume = -1;  // 0..1000, -1 none
    TMusicPlayRequest playB, playA;
    bool next = false;
    bool openNew = false;
    std::string openNewFile;
    bool close = false;
};

// What one round served, in the serving order.
enum class TMusicServed { None, WatchEnd, Resume, Pause, Volume, PlayB, PlayA, Next, OpenNew, Close };

class TMPThread {
public:
    // With start false no thread runs: ServeRound serves on the caller's thread (tests).
    explicit TMPThread(bool start = true);
    // Ends the thread and waits for it.
    ~TMPThread();
    TMPThread(const TMPThread&) = delete;
    TMPThread& operator=(const TMPThread&) = delete;

    // The container whose music the worker plays; the worker idles until it has one. Null
    // detaches it, after the round in progress.
    void Attach(TSoundContainer* container);

    // Tells the worker to end; on its way out it stops and closes the player.
    void Terminate();
    bool Terminated() const;
    // Blocks until the thread has ended; later calls return at once.
    void WaitFor();
    bool Finished() const { return finished_; }

    // Part of a named track (the tutorial's narration): request A and request B, served B first.
    // Main thread.
    void RequestMusic(const std::string& name, int32_t start, int32_t end, bool reopen);
    void RequestMusic2(const std::string& name, int32_t start, int32_t end, bool reopen);
    void PostWatchEnd();
    void PostResume();
    void PostPause();
    void PostVolume(int32_t value);
    // cancelClose: a close still waiting is dropped (a newly chosen track outranks it).
    void PostNext(bool cancelClose = false);
    void PostOpenNew(const std::string& file);
    void PostClose();

    // One round: at most one request served, in the order of TMusicServed.
    TMusicServed ServeRound();
    TMusicRequests Pending() const;

    // How often the worker looks for the end of a playing track.
    static constexpr int kWatchIntervalMs = 250;

private:
    void Execute();
    void NoteNarration();
    void Post(const std::function<void(TMusicRequests&)>& change);
    bool WaitingBesidesWatch() const;  // under mutex_

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    TMusicRequests requests_;
    TSoundContainer* container_ = nullptr;
    bool serving_ = false;
    bool terminated_ = false;
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

#endif
