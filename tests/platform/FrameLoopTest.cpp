/*
 * Drives the engine frame by frame and checks when things happen: the order of stages within a
 * frame, the number of fixed steps, and the moment at which routines resume. Components and a
 * system leave marks in logs or counters, and the tests compare these after a known number of
 * frames. Most expected values follow from the default frame of 1/60 second and the default fixed
 * step of 0.02 seconds, scaled by Time::timeScale. Routines run at once up to their first wait, so
 * work before that wait is visible before any frame has run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

using namespace spin;

namespace {
// Shared by the system and the component below, so that their calls appear interleaved in one
// sequence. Clear it before the part to be measured.
std::vector<std::string> order;

struct StageRecorder : System {
    void beginFrame() override { order.push_back("input"); }
    void physicsStep(float) override { order.push_back("physics"); }
    void afterUpdate() override { order.push_back("tweens"); }
    void render() override { order.push_back("render"); }
    void endFrame() override { order.push_back("endFrame"); }
};

class StageComponent : public Component {
public:
    int fixedSteps = 0;
    void start() override { order.push_back("start"); }
    void fixedUpdate() override {
        ++fixedSteps;
        order.push_back("fixedUpdate");
    }
    void update() override { order.push_back("update"); }
    void lateUpdate() override { order.push_back("lateUpdate"); }
    // Logs only after the wait, so starting the routine leaves no mark and each entry stands for
    // one resumption.
    Routine frames() {
        while (true) {
            co_await nextFrame();
            order.push_back("routine");
        }
    }
    Routine ends() {
        while (true) {
            co_await endOfFrame();
            order.push_back("endOfFrameRoutine");
        }
    }
    void onDestroy() override { order.push_back("destroy"); }
};
} // namespace

TEST(FrameLoop, StagesRunInTheDocumentedOrder) {
    StageRecorder rec;
    // The engine is handed the address of a local, so the system has to be removed again before
    // this test returns.
    Engine::addSystem(&rec);
    auto* c = GameObject::create("c")->addComponent<StageComponent>();
    c->startRoutine(c->frames());
    c->startRoutine(c->ends());
    // Drops whatever the setup logged; the comparison starts with the first frame.
    order.clear();
    // With the default step of 0.02 seconds, longer than a frame, some frames would have no fixed
    // step and the expected lists would not hold.
    Time::fixedDeltaTime = 1.0f / 60.0f; // exactly one fixed step per frame
    Engine::runFrames(1);
    // Destruction is deferred: the object still goes through the whole next frame, and its destroy
    // mark comes after endFrame.
    destroy(&c->gameObject());
    Engine::runFrames(1);
    Engine::removeSystem(&rec);
    std::vector<std::string> frame1 = {"input",  "start",      "fixedUpdate", "physics",           "update",  "routine",
                                       "tweens", "lateUpdate", "render",      "endOfFrameRoutine", "endFrame"};
    // There is no "start" here, since it runs once per component.
    std::vector<std::string> frame2 = {
        "input",      "fixedUpdate", "physics",           "update",   "routine", "tweens",
        "lateUpdate", "render",      "endOfFrameRoutine", "endFrame", "destroy"};
    std::vector<std::string> expected = frame1;
    expected.insert(expected.end(), frame2.begin(), frame2.end());
    EXPECT_EQ(order, expected);
}

TEST(FrameLoop, FixedStepsFollowTheTimeScale) {
    struct Case {
        float scale;
        int expectedSteps;
    } cases[] = {{1.0f, 50}, {0.5f, 25}, {0.0f, 0}, {2.0f, 100}};
    for (const Case& k : cases) {
        // A fresh engine for each scale keeps the objects and the clock of the previous case out
        // of the count.
        Engine::reset();
        auto* c = GameObject::create("c")->addComponent<StageComponent>();
        Time::timeScale = k.scale;
        Engine::runFrames(60); // one second of frames at 60 per second
        // One second at scale 1 holds 1 / 0.02 = 50 steps. Summed frame times are not exact, so a
        // step on the boundary may fall to either side.
        EXPECT_NEAR(c->fixedSteps, k.expectedSteps, 1) << "time scale " << k.scale;
    }
}

TEST(FrameLoop, TimeValuesInsideAndOutsideFixedSteps) {
    struct Watch : Component {
        float fixedDelta = 0, frameDelta = 0;
        void fixedUpdate() override { fixedDelta = Time::deltaTime; }
        void update() override { frameDelta = Time::deltaTime; }
    };
    auto* w = GameObject::create("w")->addComponent<Watch>();
    Time::timeScale = 0.5f;
    // Thirty frames of 0.05 are 1.5 real seconds, and half of that, 0.75, in game time. A frame's
    // delta is scaled to 0.025, while inside fixedUpdate deltaTime reads the unscaled step of
    // 0.02.
    Engine::runFrames(30, 0.05f);
    EXPECT_FLOAT_EQ(w->fixedDelta, 0.02f);
    EXPECT_FLOAT_EQ(w->frameDelta, 0.025f);
    EXPECT_NEAR(Time::time, 0.75f, 1e-4);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.5f, 1e-4);
    Engine::frame(2.0f); // a long stall is capped
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 1.0f / 3.0f);
}

namespace {
class Waiter : public Component {
public:
    std::vector<std::string> log;
    // Negative means not fired yet; the tests check the sign before they look at the time.
    float firedAt = -1;
    float realFiredAt = -1;
    Routine gameWait(float s) {
        co_await waitSeconds(s);
        firedAt = Time::time;
    }
    Routine realWait(float s) {
        co_await waitRealSeconds(s);
        realFiredAt = Time::realtimeSinceStartup();
    }
    Routine inner() {
        log.push_back("inner-begin");
        co_await waitSeconds(0.5);
        log.push_back("inner-end");
    }
    Routine outer() {
        log.push_back("outer-begin");
        co_await inner();
        log.push_back("outer-after-inner");
        co_await nextFrame();
        log.push_back("outer-end");
    }
    bool flag = false;
    Routine until() {
        co_await waitUntil([this] { return flag; });
        log.push_back("until");
    }
    Routine forever() {
        while (true) {
            co_await nextFrame();
            log.push_back("tick");
        }
    }
    // Keeps the address of a local, which lives in the routine's frame, and
    // writes its own mark there after a wait.
    Routine marks(int mark, const int** where, int* seen) {
        // The value must survive the wait, so it is kept in the routine's frame and not on the
        // stack. Its address therefore tells whether two routines were given the same memory.
        int local = mark;
        *where = &local;
        co_await nextFrame();
        *seen = local;
    }
};
} // namespace

TEST(Routines, GameTimeWaitsFollowTheTimeScaleRealTimeWaitsDoNot) {
    auto* w = GameObject::create("w")->addComponent<Waiter>();
    Time::timeScale = 0.5f;
    w->startRoutine(w->gameWait(1.0f));
    w->startRoutine(w->realWait(1.0f));
    // 59 frames are 0.983 real seconds, just short of the wait; two more pass it. Game time is
    // then about 0.51 and needs the further 60 frames to get beyond 1.
    Engine::runFrames(59);
    EXPECT_LT(w->realFiredAt, 0);
    Engine::runFrames(2);
    EXPECT_NEAR(w->realFiredAt, 1.0f, 0.02f);
    EXPECT_LT(w->firedAt, 0);
    Engine::runFrames(60);
    EXPECT_NEAR(w->firedAt, 1.0f, 0.01f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0f, 0.02f);
}

TEST(Routines, PausedTimeHoldsGameWaits) {
    auto* w = GameObject::create("w")->addComponent<Waiter>();
    Time::timeScale = 0;
    w->startRoutine(w->gameWait(0.1f));
    Engine::runFrames(120);
    EXPECT_LT(w->firedAt, 0);
    Time::timeScale = 1;
    // Six frames would land right on 0.1 seconds, where rounding decides; the seventh is clearly
    // past it.
    Engine::runFrames(7);
    EXPECT_GE(w->firedAt, 0);
}

TEST(Routines, NestedRoutineRunsToItsEndBeforeTheCallerGoesOn) {
    auto* w = GameObject::create("w")->addComponent<Waiter>();
    w->startRoutine(w->outer());
    EXPECT_EQ(w->log, (std::vector<std::string>{"outer-begin", "inner-begin"})) << "runs at once until its first wait";
    Engine::runGameSeconds(0.45f);
    EXPECT_EQ(w->log.size(), 2u);
    while (w->log.size() == 2 && Time::time < 1) Engine::runFrames(1);
    EXPECT_NEAR(Time::time, 0.5f, 1e-3);
    // The caller goes on in the same frame in which the inner routine ends, without a frame
    // between them.
    EXPECT_EQ(w->log, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-after-inner"}));
    Engine::runFrames(1);
    EXPECT_EQ(w->log.back(), "outer-end");
    EXPECT_EQ(RoutineScheduler::activeCount(), 0u);
}

TEST(Routines, AnEndedRoutinesFrameIsReusedButNeverSharedWithALiveOne) {
    auto* w = GameObject::create("w")->addComponent<Waiter>();
    const int* first = nullptr;
    int seen = 0;
    w->startRoutine(w->marks(1, &first, &seen));
    // The first frame resumes the routine and lets it end, which frees its frame for the next
    // start.
    Engine::runFrames(2);
    ASSERT_EQ(seen, 1);
    const int* again = nullptr;
    w->startRoutine(w->marks(2, &again, &seen));
    EXPECT_EQ(again, first) << "the same routine started after the first ended takes its frame";
    const int* other = nullptr;
    int otherSeen = 0;
    // The second routine is still waiting at this point, so its memory must not be handed out.
    // Both marks are read back later to show that neither overwrote the other.
    w->startRoutine(w->marks(3, &other, &otherSeen));
    EXPECT_NE(other, again) << "two live routines never share a frame";
    Engine::runFrames(2);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(otherSeen, 3);
}

// A scene load tops the pools up; a level's usual routines then start
// without taking a state or a frame from the heap, and ending them gives
// both back for the next ones.
TEST(Routines, AfterTheWarmUpRoutinesStartWithoutAllocating) {
    RoutineScheduler::warmUp();
    // The counters are read after the warm-up, so anything made from here on shows up as a
    // difference.
    const std::size_t states = RoutineScheduler::statesMade();
    const std::size_t frames = detail::framesMade();
    auto* w = GameObject::create("w")->addComponent<Waiter>();
    // Sized once and not resized afterwards, because the routines keep pointers to the elements
    // across their waits.
    std::vector<const int*> where(24);
    std::vector<int> seen(24);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 24; ++i) w->startRoutine(w->marks(i + 1, &where[i], &seen[i]));
        // A routine of another kind joins the 24, so the pools have to serve more than one
        // function's frame.
        w->startRoutine(w->gameWait(0.01f));
        // Two frames are 0.033 seconds, enough for the 0.01 second wait as well, so the round's
        // routines have ended before the next begins.
        Engine::runFrames(2);
        for (int i = 0; i < 24; ++i) EXPECT_EQ(seen[i], i + 1);
    }
    EXPECT_EQ(RoutineScheduler::statesMade(), states);
    EXPECT_EQ(detail::framesMade(), frames);
}

TEST(Routines, StopRoutineAndStopAll) {
    auto* w = GameObject::create("w")->addComponent<Waiter>();
    auto h = w->startRoutine(w->forever());
    w->startRoutine(w->outer());
    Engine::runFrames(3);
    // Starting runs only up to the first wait, so three frames give three ticks, not four.
    EXPECT_EQ(std::count(w->log.begin(), w->log.end(), "tick"), 3);
    w->stopRoutine(h);
    EXPECT_FALSE(h.running());
    Engine::runFrames(3);
    EXPECT_EQ(std::count(w->log.begin(), w->log.end(), "tick"), 3);
    // The outer routine is still held by the inner one's half-second wait; the nested pair counts
    // as one active routine.
    EXPECT_EQ(RoutineScheduler::activeCount(), 1u);
    w->stopAllRoutines();
    EXPECT_EQ(RoutineScheduler::activeCount(), 0u);
    w->stopRoutine(h); // a stale handle is ignored
}

TEST(Routines, DestroyingTheComponentEndsItsRoutines) {
    auto* w = GameObject::create("w")->addComponent<Waiter>();
    w->startRoutine(w->forever());
    destroy(&w->gameObject());
    // The object goes away at the end of a frame, so the routines are counted after frames have
    // run, not straight after destroy.
    Engine::runFrames(2);
    EXPECT_EQ(RoutineScheduler::activeCount(), 0u);
}

TEST(Routines, WaitUntilChecksEachFrame) {
    auto* w = GameObject::create("w")->addComponent<Waiter>();
    w->startRoutine(w->until());
    Engine::runFrames(5);
    EXPECT_TRUE(w->log.empty());
    w->flag = true;
    Engine::runFrames(1);
    EXPECT_EQ(w->log, (std::vector<std::string>{"until"}));
}

TEST(Routines, RoutineThatStopsItselfMidStep) {
    struct SelfStopper : Component {
        int steps = 0;
        Routine run() {
            while (true) {
                ++steps;
                // This stops the routine while its own code is running. The current step has to
                // reach its wait unharmed and must then not be resumed: one step at the start and
                // two in the first two frames make 3.
                if (steps == 3) gameObject().setActive(false);
                co_await nextFrame();
            }
        }
    };
    auto* s = GameObject::create("s")->addComponent<SelfStopper>();
    s->startRoutine(s->run());
    Engine::runFrames(5);
    EXPECT_EQ(s->steps, 3);
    EXPECT_EQ(RoutineScheduler::activeCount(), 0u);
}

TEST(Routines, InvokeAndInvokeRepeating) {
    auto* w = GameObject::create("w")->addComponent<Waiter>();
    int once = 0;
    std::vector<float> times;
    w->invoke([&] { ++once; }, 0.5f);
    w->invokeRepeating([&] { times.push_back(Time::time); }, 1.0f, 0.25f);
    // The extra hundredth leaves room for the call due at 2.0.
    Engine::runGameSeconds(2.01f);
    EXPECT_EQ(once, 1);
    ASSERT_EQ(times.size(), 5u); // 1.0, 1.25, 1.5, 1.75, 2.0
    // Calls happen on frames, so a gap may differ from the interval by up to one frame.
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.25f, 1.0f / 60.0f + 1e-4);
    EXPECT_NEAR(times.front(), 1.0f, 1.0f / 60.0f + 1e-4);
}

TEST(Routines, InactiveObjectCannotStartRoutines) {
    auto* g = GameObject::create("g");
    auto* w = g->addComponent<Waiter>();
    g->setActive(false);
    // Starting on an inactive object is not an error: it yields a handle that is not running, and
    // nothing is scheduled.
    auto h = w->startRoutine(w->forever());
    EXPECT_FALSE(h.running());
    EXPECT_EQ(RoutineScheduler::activeCount(), 0u);
}
