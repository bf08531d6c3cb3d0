/*
 * Times computer decisions in processor time and prints the benchmark's lines. BeforeTurn and
 * AfterTurn must bracket every frame's computer turn: the first opens a decision or goes on with
 * an open one, the second adds the call's time and closes the decision once its question is
 * settled. Print reads what they collected, so it belongs after the last turn.
 */
#include "tools/selfplay_measure.h"

#include <algorithm>
#include <cstdio>
#include <future>

#include "core/controller.h"
#include "core/workers.h"

double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

void TDecisionTimes::BeforeTurn(bool computerOnTurn) {
    timed_ = on_ && computerOnTurn;
    if (!timed_)
        return;
    // Only a decision's first frame resets the sum and the worker's starting figure; later frames
    // add to them.
    if (!deciding_) {
        deciding_ = true;
        decisionMs_ = 0;
        busyStart_ = worker_ ? worker_->BusyMs() : 0;
    }
    seat_ = cg.gs.akspieler;
    callStart_ = ThreadMs();
}

void TDecisionTimes::AfterTurn() {
    if (!timed_)
        return;
    const double d = ThreadMs() - callStart_;
    decisionMs_ += d;
    longestCallMs_ = std::max(longestCallMs_, d);
    if (cg.gs.promptState != psAwaiting || cg.gs.akspieler != seat_) {
        decisions_.push_back(decisionMs_ + (worker_ ? worker_->BusyMs() - busyStart_ : 0));
        deciding_ = false;
    }
}

void TDecisionTimes::Print(const std::string& game) {
    std::vector<double>& d = decisions_;
    std::sort(d.begin(), d.end());
    // An even count averages the two middle values: of four sorted times, d[1] and d[2].
    const double median = d.empty() ? 0 : d.size() % 2 ? d[d.size() / 2] : (d[d.size() / 2 - 1] + d[d.size() / 2]) / 2;
    const long over = std::count_if(d.begin(), d.end(), [](double ms) { return ms > 2.0; });
    std::printf("decide %s %.3f %.3f %.3f (%zu decisions, %ld over 2 ms)\n", game.c_str(), median,
                d.empty() ? 0 : d.back(), longestCallMs_, d.size(), over);
}

void WaitForWorkerQueue(TAIThread& worker) {
    std::promise<void> through;
    std::future<void> reached = through.get_future();
    // When Post returns false, waiting would never end, since nothing sets the promise.
    if (worker.Post([&through] { through.set_value(); }))
        reached.wait();
}

void AddMatchTotals(long& digest, int seats) {
    // Order matters: from 0, totals 5 and 3 give 5, then 5 * 31 + 3 * 2 = 161.
    for (int s = 1; s <= seats && s <= kMaxSeats; ++s)
        digest = (digest * 31 + cg.gs.totals[s] * s) % 1000000007L;
}

void PrintBenchLine(const std::string& game, std::chrono::steady_clock::time_point wallStart,
                    std::clock_t processorStart, long digest, bool ok) {
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    std::printf("selfplay %s %.2f %ld (processor %.2f s%s)\n", game.c_str(), wall.count(), digest,
                static_cast<double>(std::clock() - processorStart) / CLOCKS_PER_SEC, ok ? "" : ", FAILED");
}
