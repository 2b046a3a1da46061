/*
 * Runs queued jobs on a small set of threads. The first post() builds the single Pool, whose
 * threads loop in run(), asleep on wake_ until there is a job or quit_ is set. The mutex guards
 * jobs_ and quit_.
 */
#include "platform/core/WorkPool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/BackgroundThread.h"

namespace spin {
namespace {
class Pool {
public:
    Pool() {
        const int n = WorkPool::threads();
        for (int i = 0; i < n; ++i) {
            try {
                threads_.emplace_back([this] { run(); });
            } catch (const std::system_error&) {
                break; // fewer threads; with none at all, post() runs jobs in place
            }
        }
    }
    ~Pool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Set under the lock, or a thread between testing the condition and falling asleep
            // could miss the wake-up and join() would hang.
            quit_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    void post(std::function<void()> job) {
        if (threads_.empty()) {
            // The job is finished when post() returns, so the future from submit() is already
            // ready.
            job();
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

private:
    void run() {
        markBackgroundThread();
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return quit_ || !jobs_.empty(); });
                if (jobs_.empty()) return; // quitting, and nothing left to run
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Run with the lock released, so other threads can take jobs meanwhile and a job may
            // post more.
            job();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool quit_ = false;
    std::vector<std::thread> threads_;
};

Pool& pool() {
    static Pool p;
    return p;
}
} // namespace

int WorkPool::threads() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // An unknown core count reads as 0 and gives 2 threads; 4 cores give 3, and 16 give 4.
    return std::clamp(cores - 1, 2, 4);
}

void WorkPool::post(std::function<void()> job) {
    pool().post(std::move(job));
}

} // namespace spin
