#pragma once
// A few threads shared by the background jobs of start-up and scene builds
// (pictures painted and sounds synthesised while the rest goes on), instead
// of a thread made for each job. Jobs start in the order given, so a job may
// wait for the result of one given before it. The threads are background
// threads (platform/core/BackgroundThread.h); destroying the pool at exit
// runs what is still queued first.
#include <functional>
#include <future>
#include <memory>
#include <type_traits>

namespace spin {

class WorkPool {
public:
    // Runs `job` on one of the pool's threads; its result (or exception) comes through the future.
    template <class F>
    static auto submit(F job) -> std::shared_future<std::invoke_result_t<F>> {
        using R = std::invoke_result_t<F>;
        auto task = std::make_shared<std::packaged_task<R()>>(std::move(job));
        std::shared_future<R> result = task->get_future().share();
        post([task] { (*task)(); });
        return result;
    }
    // How many threads the pool runs (two to four, fewer than the machine's cores where it can).
    static int threads();

private:
    static void post(std::function<void()> job);
};

} // namespace spin
