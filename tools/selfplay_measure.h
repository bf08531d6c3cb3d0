// The self-play runner's figures for the benchmark, alike for every game it plays: the processor time
// of each computer decision, the digest of every match's final totals and the lines that report them.
#ifndef ZZ_TOOLS_SELFPLAY_MEASURE_H
#define ZZ_TOOLS_SELFPLAY_MEASURE_H

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

class TAIThread;

// The processor time of the calling thread in milliseconds.
double ThreadMs();

// The computer seats' decisions, timed frame by frame around the controller's computer turn. A
// decision runs from the frame a computer seat's question is open until it is answered or another
// seat is on turn; its time is the main thread's processor time in those frames' turns plus that of
// the jobs the computer-player worker finished meanwhile (the runner waits for the worker's queue
// before the next frame, so every job then was this decision's).
class TDecisionTimes {
public:
    // `on` false times nothing; `worker` null when the run has none.
    TDecisionTimes(bool on, const TAIThread* worker) : on_(on), worker_(worker) {}
    // Before the frame's computer turn; `computerOnTurn`: a computer seat's question is open.
    void BeforeTurn(bool computerOnTurn);
    // After it.
    void AfterTurn();
    // "decide <game> <median ms> <worst ms> <longest main-thread call ms> (N decisions, M over 2 ms)".
    void Print(const std::string& game);

private:
    bool on_;
    const TAIThread* worker_;
    std::vector<double> decisions_;
    bool deciding_ = false, timed_ = false;
    int seat_ = 0;
    double decisionMs_ = 0, busyStart_ = 0, callStart_ = 0, longestCallMs_ = 0;
};

// A decision out on the worker: waits until the worker's queue is through instead of spinning frames.
void WaitForWorkerQueue(TAIThread& worker);

// Folds the final totals of the match just ended (seats 1 to `seats`) into the run's digest: the same
// figure on every machine for the same play, changed by any change of a match's outcome.
void AddMatchTotals(long& digest, int seats);

// "selfplay <game> <wall s> <digest> (processor <s> s[, FAILED])": the run's wall time and processor
// time since the given start.
void PrintBenchLine(const std::string& game, std::chrono::steady_clock::time_point wallStart,
                    std::clock_t processorStart, long digest, bool ok);

#endif
