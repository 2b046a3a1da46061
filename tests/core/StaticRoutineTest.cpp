// The real-time wait runs through pauses and slow motion.
#include <gtest/gtest.h>

#include "core/StaticRoutine.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

using namespace spin;

namespace {

// Runs a coroutine that waits on WaitForRealTime and checks that it finishes after the same number
// of frames at different time scales. The routine begins in start(), so a delay set right after
// addComponent still counts.
class Waiter : public Component {
public:
    float delay = 1;
    bool done = false;
    void start() override { startRoutine(run()); }
    Routine run() {
        co_await StaticRoutine::WaitForRealTime(delay);
        done = true;
    }
};

} // namespace

TEST(StaticRoutine, WaitForRealTimeIgnoresTheTimeScale) {
    for (float scale : {0.0f, 0.45f, 1.0f}) {
        SCOPED_TRACE(scale);
        Engine::reset();
        Time::timeScale = scale;
        auto* w = GameObject::create("Waiter")->addComponent<Waiter>();
        w->delay = 0.5f;
        Engine::runFrames(28); // 0.47 s of real time
        EXPECT_FALSE(w->done);
        // 32 frames are about 0.53 s, just past the 0.5 s delay. At scale 0 game time stands
        // still, so only real time can end the wait.
        Engine::runFrames(4);
        EXPECT_TRUE(w->done);
    }
}
