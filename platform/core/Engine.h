#pragma once
// The frame loop. One frame, in this order:
//   1. input: systems turn window events into pointer, key and drag events;
//   2. pending start calls run;
//   3. fixed steps while accumulated game time allows: every fixedUpdate,
//      then the physics step, then that step's contact and trigger callbacks;
//   4. every update; then routines waiting on time or frames; then tweens;
//   5. every lateUpdate;
//   6. rendering (no renderer headless);
//   7. routines waiting for the end of the frame; deferred destroys; scene loads.
// Structural changes during a pass (new components, destroys) are deferred:
// a component added mid-pass first runs in the next frame.
#include <cstdint>
#include <functional>
#include <vector>

namespace spin {

class Component;
class GameObject;

// A subsystem driven by the frame loop (input, physics, tweens, renderer, audio).
class System {
public:
    virtual ~System() = default;
    virtual void beginFrame() {}          // stage 1
    virtual void physicsStep(float dt) {} // stage 3, after the fixed updates of one step
    virtual void afterUpdate() {}         // stage 4, after routines
    virtual void render() {}              // stage 6
    virtual void endFrame() {}            // stage 7, before destroys
    virtual void sceneBuilding() {}       // the old scene is gone, the new one (active now) not yet built
    virtual void sceneLoaded() {}         // after a new scene was built
};

// Work that brackets every frame, for a part of the engine the frame loop does
// not know by name (the prefs store batches a frame's saves this way).
class FrameHook {
public:
    virtual ~FrameHook() = default;
    virtual void frameBegins() {}   // before anything else in a frame
    virtual void frameEnds() {}     // after everything else, scene loads included
    virtual void betweenScenes() {} // a scene load has destroyed the old scene's objects
};

// The frame loop's clocks: a recorded run starts again at the same moment of
// them, so that fixed steps fall where they fell and float times round alike.
struct ClockState {
    double realTime = 0;
    double gameTime = 0;
    double fixedTime = 0;
    long frameCount = 0;
    float smoothDeltaTime = 0;
    float timeScale = 1;
};

// The parts of a frame, for the per-stage timer.
enum class FrameStage : int {
    Input,     // systems' beginFrame (input, audio)
    Starts,    // pending start calls
    Fixed,     // fixed updates, physics steps and their callbacks
    Updates,   // every update
    Routines,  // routines waiting on time or frames
    Tweens,    // systems' afterUpdate
    Late,      // every lateUpdate
    Render,    // rendering
    EndFrame,  // end-of-frame routines and systems' endFrame
    Destroys,  // deferred destroys
    SceneLoad, // a pending scene load
    Saves,     // the frame hooks' end (the frame's saves handed to the store)
    Count
};

class Engine {
public:
    // Registers a hook for the rest of the process (Engine::reset keeps it).
    static void addFrameHook(FrameHook* hook);
    static void removeFrameHook(FrameHook* hook);
    // For the scene loader: runs each hook's betweenScenes().
    static void betweenScenes();

    // Registers a system; `order` sorts systems within each stage (lower first).
    static void addSystem(System* s, int order = 0);
    static void removeSystem(System* s);

    // Runs one frame of `realDt` seconds of real time.
    static void frame(float realDt);
    // Headless runner: n frames of a fixed frame time.
    static void runFrames(int n, float dt = 1.0f / 60.0f);
    // Headless runner: frames of `dt` until `seconds` of game time passed (or maxFrames ran).
    static void runGameSeconds(float seconds, float dt = 1.0f / 60.0f, int maxFrames = 1000000);

    // Tells the systems of a scene loaded outside a frame (a replay's start), as a frame's load would.
    static void notifySceneLoaded();
    // Scene loading: the old scene's objects are gone and the next is about to be built.
    static void notifySceneBuilding();
    static ClockState clock();
    static void setClock(const ClockState& c);

    // The application quits: every awoken component (enabled or not) on an active object gets
    // onApplicationQuit, in hierarchy order, before the caller tears down.
    static void quit();

    // Destroys every object, ends routines, resets time and every registered
    // static: a fresh process state for the next test.
    static void reset();

    // Construction scope: awake/onEnable of components added inside it run
    // when the outermost scope closes, after the whole tree has been built.
    static void beginConstruction();
    static void endConstruction();
    static bool constructing();

    // Frame-loop internals used by GameObject and Component.
    static void componentAttached(Component* c);
    static void activate(Component* c);
    static void deactivate(Component* c);
    static void componentsDying(const std::vector<Component*>& dying);
    static std::size_t pendingStartCount();
    // Components attached since start-up (never reset): a change means some object may hear more callbacks.
    static std::uint64_t componentsAttached();

    // Per-stage timer (off unless asked for: benchmarks look for what makes a
    // frame slow). When on, every frame writes the wall time of each stage in
    // seconds to stageSeconds().
    static inline bool timeStages = false;
    static const double* stageSeconds();
    static const char* stageName(FrameStage stage);

private:
    static void runStarts();
    static void fixedSteps();
    template <class F>
    static void dispatch(std::vector<Component*>& list, unsigned skipBit, F&& call);
};

// RAII construction scope.
struct ConstructionScope {
    ConstructionScope() { Engine::beginConstruction(); }
    ~ConstructionScope() { Engine::endConstruction(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

} // namespace spin
