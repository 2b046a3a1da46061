#include "platform/core/Routine.h"

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace spin {
namespace {
std::vector<RoutineState*>& active() {
    static std::vector<RoutineState*> v = [] {
        std::vector<RoutineState*> a;
        a.reserve(1024);
        return a;
    }();
    return v;
}
std::vector<RoutineState*>& pool() {
    static std::vector<RoutineState*> v;
    return v;
}
// Owns every state ever made; states are reused through the pool, never freed before exit.
std::vector<std::unique_ptr<RoutineState>>& storage() {
    static std::vector<std::unique_ptr<RoutineState>> v;
    return v;
}
// Freed coroutine frames by size class (a multiple of 64 bytes), kept for
// reuse and never given back; bigger frames go to the heap every time.
constexpr std::size_t frameGrain = 64;
constexpr std::size_t frameClasses = 32;
struct FreeFrame {
    FreeFrame* next;
};
FreeFrame* freeFrames[frameClasses] = {};
std::size_t freeCounts[frameClasses] = {};
std::size_t framesFromHeap = 0; // pooled-size frames ever taken from the heap

// Head start of the pools, topped up at each scene load: most routines'
// frames are a few hundred bytes at most, and a level keeps a few dozen
// running at its busiest.
constexpr std::size_t warmStates = 64;
constexpr std::size_t warmSmallClasses = 4; // up to 256 bytes
constexpr std::size_t warmSmallFrames = 32;
constexpr std::size_t warmLargeClasses = 8; // up to 512 bytes
constexpr std::size_t warmLargeFrames = 8;

std::size_t frameClass(std::size_t bytes) {
    return (bytes + frameGrain - 1) / frameGrain;
}

bool needsCompaction = false;
RoutineState* currentState = nullptr; // state whose coroutine is running right now

void unlinkOwner(RoutineState* s, RoutineState*& head) {
    if (s->prevOfOwner)
        s->prevOfOwner->nextOfOwner = s->nextOfOwner;
    else if (head == s)
        head = s->nextOfOwner;
    if (s->nextOfOwner) s->nextOfOwner->prevOfOwner = s->prevOfOwner;
    s->prevOfOwner = s->nextOfOwner = nullptr;
}
} // namespace

void* detail::takeFrame(std::size_t bytes) {
    const std::size_t c = frameClass(bytes);
    if (c >= frameClasses) return ::operator new(bytes);
    if (FreeFrame* f = freeFrames[c]) {
        freeFrames[c] = f->next;
        --freeCounts[c];
        return f;
    }
    ++framesFromHeap;
    return ::operator new(c* frameGrain);
}

void detail::giveFrame(void* frame, std::size_t bytes) noexcept {
    const std::size_t c = frameClass(bytes);
    if (c >= frameClasses) return ::operator delete(frame);
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = freeFrames[c];
    freeFrames[c] = f;
    ++freeCounts[c];
}

std::size_t detail::framesMade() {
    return framesFromHeap;
}

namespace {
// Fills size class `c`'s free list up to `count` frames.
void topUpFrames(std::size_t c, std::size_t count) {
    while (freeCounts[c] < count) {
        ++framesFromHeap;
        detail::giveFrame(::operator new(c* frameGrain), c * frameGrain);
    }
}

RoutineState* makeState() {
    storage().push_back(std::make_unique<RoutineState>());
    // The pool never holds more than every state made, so compact() never grows it.
    if (pool().capacity() < storage().size()) pool().reserve(storage().capacity());
    return storage().back().get();
}
} // namespace

void RoutineScheduler::warmUp() {
    while (pool().size() < warmStates) pool().push_back(makeState());
    for (std::size_t c = 1; c <= warmLargeClasses; ++c)
        topUpFrames(c, c <= warmSmallClasses ? warmSmallFrames : warmLargeFrames);
}

std::size_t RoutineScheduler::statesMade() {
    return storage().size();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) return p.continuation;
    if (p.state) p.state->done = true;
    return std::noop_coroutine();
}

bool RoutineHandle::running() const {
    return state && state->alive && state->serial == serial && !state->stopRequested;
}

namespace detail {
void beginWait(Routine::Handle h, WaitKind kind, double until) {
    RoutineState* s = h.promise().state;
    s->leaf = h;
    s->wait = kind;
    s->until = until;
    s->frame = Time::frameCount;
}
void beginWaitUntil(Routine::Handle h, bool (*check)(void*), void* arg) {
    RoutineState* s = h.promise().state;
    s->leaf = h;
    s->wait = WaitKind::Until;
    s->check = check;
    s->checkArg = arg;
    s->frame = Time::frameCount;
}
double gameTimeNow() {
    return Time::time;
}
double realTimeNow() {
    return Time::realtimeSinceStartup();
}
} // namespace detail

RoutineHandle RoutineScheduler::start(Component* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    RoutineState* s;
    if (!pool().empty()) {
        s = pool().back();
        pool().pop_back();
    } else {
        s = makeState();
    }
    std::uint32_t serial = s->serial + 1;
    *s = RoutineState{};
    s->serial = serial;
    s->root = h;
    s->leaf = h;
    s->owner = owner;
    s->alive = true;
    h.promise().state = s;
    if (owner) {
        RoutineState*& head = RoutineOwnerAccess::head(owner);
        s->nextOfOwner = head;
        if (head) head->prevOfOwner = s;
        head = s;
    }
    active().push_back(s);
    RoutineHandle handle{s, serial};
    resume(s);
    return handle;
}

void RoutineScheduler::resume(RoutineState* s) {
    s->wait = WaitKind::None;
    s->running = true;
    RoutineState* outer = currentState;
    currentState = s;
    s->leaf.resume();
    currentState = outer;
    s->running = false;
    if (s->done || s->stopRequested) finish(s);
}

void RoutineScheduler::finish(RoutineState* s) {
    if (!s->alive) return;
    if (s->running) { // stopped from inside itself: end it once it suspends
        s->stopRequested = true;
        return;
    }
    s->alive = false;
    if (s->owner) unlinkOwner(s, RoutineOwnerAccess::head(s->owner));
    s->owner = nullptr;
    if (s->root) s->root.destroy();
    s->root = {};
    s->leaf = {};
    needsCompaction = true;
}

void RoutineScheduler::stop(RoutineHandle h) {
    if (h.state && h.state->alive && h.state->serial == h.serial) finish(h.state);
}

void RoutineScheduler::stopAll(Component* owner) {
    RoutineState*& head = RoutineOwnerAccess::head(owner);
    RoutineState* s = head;
    while (s) {
        RoutineState* next = s->nextOfOwner;
        if (s->running) {
            s->stopRequested = true;
        } else {
            finish(s);
        }
        s = next;
    }
}

static void compact() {
    if (!needsCompaction) return;
    auto& a = active();
    std::size_t w = 0;
    for (std::size_t r = 0; r < a.size(); ++r) {
        if (a[r]->alive)
            a[w++] = a[r];
        else
            pool().push_back(a[r]);
    }
    a.resize(w);
    needsCompaction = false;
}

void RoutineScheduler::resumeTimed() {
    auto& a = active();
    const std::size_t n = a.size(); // routines started during this pass wait for the next
    const double now = Time::time;
    const double real = Time::realtimeSinceStartup();
    const long frame = Time::frameCount;
    for (std::size_t i = 0; i < n; ++i) {
        RoutineState* s = a[i];
        if (!s->alive || s->running || s->frame >= frame) continue;
        bool ready = false;
        switch (s->wait) {
        case WaitKind::GameTime: ready = now >= s->until - 1e-6; break;
        case WaitKind::RealTime: ready = real >= s->until - 1e-6; break;
        case WaitKind::Frame: ready = true; break;
        case WaitKind::Until: ready = s->check(s->checkArg); break;
        default: break;
        }
        if (ready) resume(s);
    }
    compact();
}

void RoutineScheduler::resumeEndOfFrame() {
    auto& a = active();
    const std::size_t n = a.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineState* s = a[i];
        if (s->alive && !s->running && s->wait == WaitKind::EndOfFrame) {
            // One that waits for the end of frame again from here resumes next frame.
            s->wait = WaitKind::None;
            resume(s);
        }
    }
    compact();
}

std::size_t RoutineScheduler::activeCount() {
    std::size_t c = 0;
    for (auto* s : active()) c += s->alive;
    return c;
}

void RoutineScheduler::clear() {
    for (auto* s : active()) {
        s->running = false;
        finish(s);
    }
    compact();
}

} // namespace spin
