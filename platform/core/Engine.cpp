/*
 * Runs the game loop and the lifecycle of components. Attaching a component puts it in all three
 * update lists and, once its object is built and active, activates it; activation queues its start
 * for the next runStarts. Each frame advances the clocks, then takes the systems, starts, fixed
 * steps, updates, routines and rendering through a fixed sequence, and leaves destruction and
 * scene loads to the end. The lists hold bare pointers in one shared loop state, so
 * componentsDying must be called before components are deleted.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Scenes.h"
#include "platform/core/Statics.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace spin {
namespace {
struct SystemEntry {
    System* system;
    int order;
};

struct LoopState {
    std::vector<SystemEntry> systems;
    std::vector<Component*> updaters, fixedUpdaters, lateUpdaters;
    std::vector<Component*> pendingStart, startWork;
    std::vector<Component*> pendingConstruction;
    int constructionDepth = 0;
    bool inFrame = false; // a frame called from inside a frame would run its stages twice over
    double gameTime = 0;  // precise game time; Time::time is its float copy
    double fixedTime = 0; // game time of the last fixed step
    double realTime = 0;  // real time since start-up
    LoopState() {
        updaters.reserve(4096);
        fixedUpdaters.reserve(1024);
        lateUpdaters.reserve(1024);
        pendingStart.reserve(1024);
        startWork.reserve(1024);
    }
};

LoopState& loop() {
    static LoopState s;
    return s;
}

// Apart from the loop state: hooks are registered during static initialisation.
std::vector<FrameHook*>& hooks() {
    static std::vector<FrameHook*> h;
    return h;
}

// Marks the end of each stage when the per-stage timer is on.
struct StageClock {
    using Clock = std::chrono::steady_clock;
    double seconds[static_cast<int>(FrameStage::Count)] = {};
    Clock::time_point last;
    bool on = false;
    // The switch is read once per frame, so turning timing on halfway through cannot measure from
    // an old `last`.
    void begin() {
        on = Engine::timeStages;
        if (on) last = Clock::now();
    }
    void mark(FrameStage stage) {
        if (!on) return;
        const Clock::time_point now = Clock::now();
        seconds[static_cast<int>(stage)] = std::chrono::duration<double>(now - last).count();
        last = now;
    }
};
StageClock stages;

template <class F>
void eachSystem(F&& f) {
    auto& systems = loop().systems;
    for (std::size_t i = 0; i < systems.size(); ++i) f(*systems[i].system);
}
} // namespace

float Time::realtimeSinceStartup() {
    return static_cast<float>(loop().realTime);
}

// The precise clocks are cleared too, because the next frame derives the float times from them.
void Time::reset() {
    deltaTime = unscaledDeltaTime = smoothDeltaTime = 0;
    time = unscaledTime = fixedTime = 0;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 1.0f / 3.0f;
    timeScale = 1;
    frameCount = 0;
    inFixedStep = false;
    loop().gameTime = loop().fixedTime = loop().realTime = 0;
}

// Adding a system again moves it to its new order. The insertion point is the first larger order,
// so equal orders keep their order of registration: a new 10 among 0, 10, 20 goes just before 20.
void Engine::addSystem(System* s, int order) {
    auto& systems = loop().systems;
    removeSystem(s);
    auto at = std::find_if(systems.begin(), systems.end(), [&](const SystemEntry& e) { return e.order > order; });
    systems.insert(at, {s, order});
}

void Engine::addFrameHook(FrameHook* hook) {
    removeFrameHook(hook);
    hooks().push_back(hook);
}

void Engine::removeFrameHook(FrameHook* hook) {
    std::erase(hooks(), hook);
}

void Engine::betweenScenes() {
    for (FrameHook* h : hooks()) h->betweenScenes();
}

void Engine::removeSystem(System* s) {
    std::erase_if(loop().systems, [&](const SystemEntry& e) { return e.system == s; });
}

template <class F>
void Engine::dispatch(std::vector<Component*>& list, unsigned skipBit, F&& call) {
    const std::size_t n = list.size(); // components added during the pass wait for the next frame
    bool dropped = false;
    // Access is by index because a call may attach components and make the list reallocate.
    // Dropped entries become null and are erased after the loop, so positions do not shift during
    // the pass. An override that calls the base version sets the skip bit as well, and is dropped
    // in the same way.
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c) continue;
        if (!c->started_ || !c->enabled_ || !c->owner_->activeInHierarchy_) continue;
        call(c);
        if (c->skip_ & skipBit) { // not overridden: never call it again
            list[i] = nullptr;
            dropped = true;
        }
    }
    if (dropped) std::erase(list, nullptr);
}

void Engine::runStarts() {
    auto& s = loop();
    if (s.pendingStart.empty()) return;
    // Starts may add components; those are started next frame. The two
    // buffers trade places so that no frame allocates.
    s.startWork.clear();
    s.startWork.swap(s.pendingStart);
    for (Component* c : s.startWork) {
        if (c->started_) continue;
        if (c->enabled_ && c->owner_->activeInHierarchy_) {
            // Set before the call, so that anything start() does to this component sees it as
            // started and does not queue it again.
            c->started_ = true;
            c->start();
        } else {
            c->startQueued_ = false; // queued again when it is next enabled and active
        }
    }
    s.startWork.clear();
}

void Engine::fixedSteps() {
    auto& s = loop();
    const double step = Time::fixedDeltaTime;
    // A step of zero or less would never catch up with game time, and the loop below would not
    // end.
    if (step <= 0) return;
    // Small tolerance so that float frame times add up to whole steps.
    while (s.fixedTime + step <= s.gameTime + 1e-7) {
        // What is left over waits for later frames: with game time 0.05, fixed time 0 and a step
        // of 0.02, steps run at 0.02 and 0.04 and about 0.01 remains.
        s.fixedTime += step;
        Time::inFixedStep = true;
        Time::deltaTime = Time::fixedDeltaTime;
        Time::time = Time::fixedTime = static_cast<float>(s.fixedTime);
        dispatch(s.fixedUpdaters, Component::SkipFixed, [](Component* c) { c->fixedUpdate(); });
        eachSystem([&](System& sys) { sys.physicsStep(Time::fixedDeltaTime); });
        Time::inFixedStep = false;
    }
}

void Engine::frame(float realDt) {
    auto& s = loop();
    SPIN_ASSERT(!s.inFrame, "Engine::frame called from inside a frame");
    s.inFrame = true;
    ++Time::frameCount;
    Time::frameRealTime = realDt;
    // The cap limits how many fixed steps one long frame can cause. After a frame of 1 s at the
    // default settings, game time moves on by a third of a second while real time moves on by the
    // full second. A negative time scale counts as 0.
    float capped = std::min(realDt, Time::maximumDeltaTime);
    s.realTime += realDt;
    Time::unscaledDeltaTime = capped;
    Time::unscaledTime = static_cast<float>(s.realTime);
    float scaled = capped * std::max(0.0f, Time::timeScale);
    s.gameTime += scaled;
    float frameDelta = scaled;
    // The first frame sets the average; later ones count for a fifth. An average of 0.016 followed
    // by a frame of 0.036 gives 0.020.
    Time::smoothDeltaTime = Time::frameCount == 1 ? frameDelta : Time::smoothDeltaTime * 0.8f + frameDelta * 0.2f;

    stages.begin();
    // The hooks bracket the frame (the prefs store hands a frame's saves to its writer together).
    for (FrameHook* h : hooks()) h->frameBegins();
    // 1. input
    eachSystem([](System& sys) { sys.beginFrame(); });
    stages.mark(FrameStage::Input);
    // 2. pending start calls
    runStarts();
    stages.mark(FrameStage::Starts);
    // 3. fixed steps: fixed updates, physics step, its callbacks
    fixedSteps();
    stages.mark(FrameStage::Fixed);
    // The fixed steps put their own step and time into these fields, so the frame's values have to
    // be written after them and before the updates.
    Time::deltaTime = frameDelta;
    Time::time = static_cast<float>(s.gameTime);
    // 4. updates, then routines waiting on time or frames, then tweens
    dispatch(s.updaters, Component::SkipUpdate, [](Component* c) { c->update(); });
    stages.mark(FrameStage::Updates);
    RoutineScheduler::resumeTimed();
    stages.mark(FrameStage::Routines);
    eachSystem([](System& sys) { sys.afterUpdate(); });
    stages.mark(FrameStage::Tweens);
    // 5. late updates
    dispatch(s.lateUpdaters, Component::SkipLate, [](Component* c) { c->lateUpdate(); });
    stages.mark(FrameStage::Late);
    // 6. rendering
    eachSystem([](System& sys) { sys.render(); });
    stages.mark(FrameStage::Render);
    // 7. end of frame: routines, systems, deferred destroys, scene loads
    RoutineScheduler::resumeEndOfFrame();
    eachSystem([](System& sys) { sys.endFrame(); });
    stages.mark(FrameStage::EndFrame);
    // Destroyed components leave the lists here, after every dispatch of the frame has finished
    // walking them.
    World::flushDestroys(s.gameTime);
    stages.mark(FrameStage::Destroys);
    if (SceneManager::processPendingLoad()) eachSystem([](System& sys) { sys.sceneLoaded(); });
    stages.mark(FrameStage::SceneLoad);
    for (FrameHook* h : hooks()) h->frameEnds();
    stages.mark(FrameStage::Saves);
    s.inFrame = false;
}

ClockState Engine::clock() {
    const auto& s = loop();
    return {s.realTime, s.gameTime, s.fixedTime, Time::frameCount, Time::smoothDeltaTime, Time::timeScale};
}

// Fixed time has to travel with game time: restoring a game time of 100 s with fixed time at 0
// would make the next frame run about 5000 steps at 0.02.
void Engine::setClock(const ClockState& c) {
    auto& s = loop();
    s.realTime = c.realTime;
    s.gameTime = c.gameTime;
    s.fixedTime = c.fixedTime;
    Time::frameCount = c.frameCount;
    Time::smoothDeltaTime = c.smoothDeltaTime;
    Time::timeScale = c.timeScale;
    Time::time = static_cast<float>(c.gameTime);
    Time::fixedTime = static_cast<float>(c.fixedTime);
    Time::unscaledTime = static_cast<float>(c.realTime);
}

void Engine::notifySceneBuilding() {
    eachSystem([](System& sys) { sys.sceneBuilding(); });
}

void Engine::notifySceneLoaded() {
    eachSystem([](System& sys) { sys.sceneLoaded(); });
}

const double* Engine::stageSeconds() {
    return stages.seconds;
}

// The names must stay in the order of FrameStage; the assertion checks their number, not their
// order.
const char* Engine::stageName(FrameStage stage) {
    static const char* const names[] = {"input", "starts", "fixed",    "updates",  "routines",  "tweens",
                                        "late",  "render", "endframe", "destroys", "sceneload", "saves"};
    static_assert(std::size(names) == static_cast<std::size_t>(FrameStage::Count));
    return names[static_cast<int>(stage)];
}

void Engine::runFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) frame(dt);
}

// maxFrames ends the run when game time stands still, as with a time scale of 0. The small
// tolerance avoids an extra frame caused by rounding in the summed frame times.
void Engine::runGameSeconds(float seconds, float dt, int maxFrames) {
    double end = loop().gameTime + seconds;
    for (int i = 0; i < maxFrames && loop().gameTime < end - 1e-6; ++i) frame(dt);
}

void Engine::quit() {
    // A snapshot of handles: a component may destroy things while it quits.
    std::vector<Ref<Component>> quitting;
    World::visitAll(false, [&](GameObject& g) {
        for (const auto& c : g.components())
            if (c->awoken_ && !c->isDestroying()) quitting.emplace_back(c.get());
        return true;
    });
    // Each handle is tested again just before its call, since an earlier component's handler may
    // have destroyed this one or its object.
    for (const Ref<Component>& c : quitting)
        if (c && !c->isDestroying() && !c->gameObject().isDestroying()) c->onApplicationQuit();
}

// Registered systems and frame hooks are not removed here, and the count of attached components
// keeps running.
void Engine::reset() {
    World::destroyAll();
    RoutineScheduler::clear();
    SceneManager::reset();
    auto& s = loop();
    s.updaters.clear();
    s.fixedUpdaters.clear();
    s.lateUpdaters.clear();
    s.pendingStart.clear();
    s.pendingConstruction.clear();
    s.constructionDepth = 0;
    Time::reset();
    Statics::resetAll();
}

void Engine::beginConstruction() {
    ++loop().constructionDepth;
}

bool Engine::constructing() {
    return loop().constructionDepth > 0;
}

// Calls nest, and only the outermost end activates the batch, in the order of attachment. Until
// then no awake runs, so it cannot meet a half-built object.
void Engine::endConstruction() {
    auto& s = loop();
    if (--s.constructionDepth > 0) return;
    // Components added by awake/onEnable below are handled right away.
    std::vector<Component*> batch;
    // Swapped into a local, because an awake may open a construction of its own and fill the
    // pending list again.
    batch.swap(s.pendingConstruction);
    for (Component* c : batch)
        if (!c->isDestroying() && c->owner_->activeInHierarchy_) activate(c);
}

namespace {
std::uint64_t attachedCount = 0;
}

std::uint64_t Engine::componentsAttached() {
    return attachedCount;
}

void Engine::componentAttached(Component* c) {
    ++attachedCount;
    auto& s = loop();
    // Every component enters all three lists, even while inactive; dispatch passes over those not
    // ready and drops those without an override.
    s.updaters.push_back(c);
    s.fixedUpdaters.push_back(c);
    s.lateUpdaters.push_back(c);
    if (s.constructionDepth > 0) {
        s.pendingConstruction.push_back(c);
        return;
    }
    if (c->owner_->activeInHierarchy_) activate(c);
}

// The object of c is active in hierarchy: awake once, onEnable if enabled.
void Engine::activate(Component* c) {
    // awake runs even for a disabled component, whereas onEnable and start wait until it is
    // enabled. Each flag is set before its call, so re-entering through setEnabled does not repeat
    // it.
    if (!c->awoken_) {
        c->awoken_ = true;
        c->awake();
        if (c->isDestroying() || !c->owner_->activeInHierarchy_) return;
    }
    if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->onEnable();
    }
    // enabled_ is read again here because onEnable may have switched the component off.
    if (!c->started_ && c->enabled_ && !c->startQueued_) {
        c->startQueued_ = true;
        loop().pendingStart.push_back(c);
    }
}

void Engine::deactivate(Component* c) {
    // onDisable runs only to match an earlier onEnable. The awoken and started flags stay set, so
    // enabling again brings onEnable but neither awake nor start.
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->onDisable();
    }
}

void Engine::componentsDying(const std::vector<Component*>& dying) {
    if (dying.empty()) return;
    auto& s = loop();
    auto gone = [](Component* c) { return c && c->destroying_ && c->skip_ == 0xFFFFFFFFu; };
    // Marking first lets one sweep per list remove the whole group, instead of one search per
    // component. The sweep reads the components themselves, so they must still be allocated, and
    // it removes only those that also have destroying_ set.
    for (Component* c : dying) c->skip_ = 0xFFFFFFFFu; // marks "deleted after this call"
    std::erase_if(s.updaters, gone);
    std::erase_if(s.fixedUpdaters, gone);
    std::erase_if(s.lateUpdaters, gone);
    std::erase_if(s.pendingStart, gone);
    std::erase_if(s.pendingConstruction, gone);
}

std::size_t Engine::pendingStartCount() {
    return loop().pendingStart.size();
}

} // namespace spin
