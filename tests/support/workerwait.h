// Waiting on the computer-player worker in tests, without a clock.
#ifndef ZZ_TESTS_SUPPORT_WORKERWAIT_H
#define ZZ_TESTS_SUPPORT_WORKERWAIT_H

#include <gtest/gtest.h>

#include <future>

#include "core/controller.h"
#include "core/workers.h"

// Waits until every job posted to the worker before this call has run.
inline void WorkerThrough(TAIThread& worker) {
    std::promise<void> through;
    std::future<void> reached = through.get_future();
    ASSERT_TRUE(worker.Post([&through] { through.set_value(); }));
    reached.wait();
}

// Waits until the program's computer-player worker, where it has one, has run every job posted so
// far. A test that allows a number of frames for the game to reach a point calls it after each
// frame: a decision the worker is still searching on a crowded machine then costs no frames, so the
// frames allowed are those of the game's own steps, however slow the worker is.
inline void ProgramWorkerThrough() {
    if (cg.aiThread && !cg.aiThread->Terminated())
        WorkerThrough(*cg.aiThread);
}

#endif
