// Waiting on the computer-player worker in tests, without a clock.
#ifndef ZZ_TESTS_SUPPORT_WORKERWAIT_H
#define ZZ_TESTS_SUPPORT_WORKERWAIT_H

#include <gtest/gtest.h>

#include <future>

#include "core/workers.h"

// Waits until every job posted to the worker before this call has run.
inline void WorkerThrough(TAIThread& worker) {
    std::promise<void> through;
    std::future<void> reached = through.get_future();
    ASSERT_TRUE(worker.Post([&through] { through.set_value(); }));
    reached.wait();
}

#endif
