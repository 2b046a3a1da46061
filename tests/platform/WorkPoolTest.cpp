// Background jobs share a few threads: every job runs once, a job may wait
// for one given before it however many are queued, and a failure reaches
// whoever waits for the result.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/WorkPool.h"

using namespace spin;

TEST(WorkPool, ManyJobsOnAFewThreadsEachRunOnceInOrderOfStart) {
    std::atomic<int> runs{0};
    std::vector<std::shared_future<int>> results;
    std::vector<std::shared_future<std::thread::id>> threads;
    for (int i = 0; i < 200; ++i) {
        results.push_back(WorkPool::submit([i, &runs] {
            ++runs;
            return i * i;
        }));
        threads.push_back(WorkPool::submit([] { return std::this_thread::get_id(); }));
    }
    // Each of these waits for the job given just before it: with jobs started
    // in order, the one waited for is already running or done.
    std::shared_future<int> previous = WorkPool::submit([] { return 1; });
    for (int i = 0; i < 50; ++i) previous = WorkPool::submit([previous] { return previous.get() + 1; });
    EXPECT_EQ(previous.get(), 51);
    std::set<std::thread::id> seen;
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(results[static_cast<std::size_t>(i)].get(), i * i);
        seen.insert(threads[static_cast<std::size_t>(i)].get());
    }
    EXPECT_EQ(runs.load(), 200);
    EXPECT_LE(static_cast<int>(seen.size()), WorkPool::threads());
    EXPECT_EQ(seen.count(std::this_thread::get_id()), 0u);
}

TEST(WorkPool, AJobsFailureReachesItsReader) {
    auto failing = WorkPool::submit([]() -> int { throw std::runtime_error("no"); });
    EXPECT_THROW(failing.get(), std::runtime_error);
    EXPECT_EQ(WorkPool::submit([] { return 7; }).get(), 7) << "the thread goes on after a failure";
}
