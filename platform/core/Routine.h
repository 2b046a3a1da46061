#pragma once
// Timed routines on C++20 coroutines. A component member returning Routine
// is started with Component::startRoutine and runs at once until its first
// co_await; the frame loop resumes it when its wait is over:
//   co_await waitSeconds(2);        // game time (follows the time scale)
//   co_await waitRealSeconds(2);    // real time
//   co_await nextFrame();
//   co_await endOfFrame();          // after rendering, before destroys
//   co_await waitUntil([&]{ return done; });
//   co_await other();               // another Routine, run to its end
// Waiting allocates nothing; starting one takes its coroutine frame from a
// pool of freed frames (main thread only), so a game that keeps starting the
// same routines stops allocating once the pool holds as many as run at once.
// Each scene load tops the pools up to a head start, so a level's routines
// usually allocate nothing from the first one on.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace spin {

class Component;
class RoutineState;

namespace detail {
void* takeFrame(std::size_t bytes);
void giveFrame(void* frame, std::size_t bytes) noexcept;
// Pooled-size frames taken from the heap so far (they are never given back).
std::size_t framesMade();
} // namespace detail

// Identifies a started routine; stale handles are ignored.
struct RoutineHandle {
    RoutineState* state = nullptr;
    std::uint32_t serial = 0;
    bool running() const;
    explicit operator bool() const { return running(); }
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        static void* operator new(std::size_t bytes) { return detail::takeFrame(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept { detail::giveFrame(frame, bytes); }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Awaiting a Routine runs it inside the caller's routine until it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        handle_.promise().state = parent.promise().state;
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() const noexcept {}

    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

enum class WaitKind : std::uint8_t { None, GameTime, RealTime, Frame, EndOfFrame, Until };

// Scheduler bookkeeping of one started routine (pooled and reused).
class RoutineState {
public:
    Routine::Handle root;         // owned: destroying it ends the whole chain
    std::coroutine_handle<> leaf; // the innermost suspended coroutine
    WaitKind wait = WaitKind::None;
    double until = 0;               // GameTime / RealTime deadline
    long frame = 0;                 // frame count when the wait began
    bool (*check)(void*) = nullptr; // Until predicate thunk
    void* checkArg = nullptr;
    Component* owner = nullptr;
    RoutineState* prevOfOwner = nullptr;
    RoutineState* nextOfOwner = nullptr;
    std::uint32_t serial = 0; // bumped on reuse, so old handles go stale
    bool alive = false;
    bool running = false;
    bool stopRequested = false;
    bool done = false;
};

namespace detail {
void beginWait(Routine::Handle h, WaitKind kind, double until);
void beginWaitUntil(Routine::Handle h, bool (*check)(void*), void* arg);
double gameTimeNow();
double realTimeNow();
} // namespace detail

struct WaitGameSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::beginWait(h, WaitKind::GameTime, detail::gameTimeNow() + seconds);
    }
    void await_resume() const noexcept {}
};
struct WaitRealSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::beginWait(h, WaitKind::RealTime, detail::realTimeNow() + seconds);
    }
    void await_resume() const noexcept {}
};
struct WaitFrame {
    WaitKind kind;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::beginWait(h, kind, 0); }
    void await_resume() const noexcept {}
};
template <class F>
struct WaitUntil {
    F predicate;
    bool await_ready() { return predicate(); }
    void await_suspend(Routine::Handle h) {
        detail::beginWaitUntil(
            h, [](void* self) { return static_cast<WaitUntil*>(self)->predicate(); }, this);
    }
    void await_resume() const noexcept {}
};

// Waits `s` seconds of game time (scaled; paused at time scale 0).
inline WaitGameSeconds waitSeconds(double s) {
    return {s};
}
// Waits `s` seconds of real time, whatever the time scale.
inline WaitRealSeconds waitRealSeconds(double s) {
    return {s};
}
// Resumes in the next frame, after its updates.
inline WaitFrame nextFrame() {
    return {WaitKind::Frame};
}
// Resumes after this frame's rendering.
inline WaitFrame endOfFrame() {
    return {WaitKind::EndOfFrame};
}
// Resumes in the first frame (after updates) where the predicate holds.
template <class F>
WaitUntil<F> waitUntil(F f) {
    return {std::move(f)};
}

// Component's routine list head lives in the component; the scheduler reaches it here.
struct RoutineOwnerAccess {
    static RoutineState*& head(Component* c);
};

// The frame loop's side of routines.
class RoutineScheduler {
public:
    static RoutineHandle start(Component* owner, Routine routine);
    static void stop(RoutineHandle h);
    static void stopAll(Component* owner);
    // Resumes routines waiting on time, frames or predicates (after updates).
    static void resumeTimed();
    // Resumes routines waiting for the end of the frame.
    static void resumeEndOfFrame();
    static std::size_t activeCount();
    // Tops up the pools of states and small frames to a head start (scene
    // loads), so that a level's routines start without allocating.
    static void warmUp();
    // Routine states made so far; each is reused once its routine ends.
    static std::size_t statesMade();
    // Ends every routine (tests, shutdown).
    static void clear();

private:
    static void resume(RoutineState* s);
    static void finish(RoutineState* s);
};

} // namespace spin
