/*
 * Connects a component to the engine: enabling and disabling go through Engine, which decides
 * which lifecycle calls follow, and routines go to RoutineScheduler, which runs them with this
 * component as owner. Delayed calls are small coroutines started the same way, so they obey the
 * same ownership and stopping rules.
 */
#include "platform/core/Component.h"

#include "platform/core/ComponentTypes.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace spin {

RoutineState*& RoutineOwnerAccess::head(Component* c) {
    return c->routines_;
}

Component::~Component() = default;

// Counting starts at 1 because a typeId of 0 marks a component without a class number.
std::uint32_t componentTypes::newId() {
    static std::uint32_t last = 0;
    return ++last;
}

Transform& Component::transform() const {
    return owner_->transform();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_->activeInHierarchy();
}

// The flag is stored before the engine is called, since Engine::activate tests it. On an inactive
// object only the flag changes.
void Component::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (!owner_->activeInHierarchy() || destroying_) return;
    if (on)
        Engine::activate(this);
    else
        Engine::deactivate(this);
}

RoutineHandle Component::startRoutine(Routine routine) {
    // An inactive object cannot run routines, as the engine it mirrors refuses them too.
    if (!owner_->activeInHierarchy() || destroying_) return {};
    return RoutineScheduler::start(this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) {
    RoutineScheduler::stop(handle);
}

void Component::stopAllRoutines() {
    RoutineScheduler::stopAll(this);
}

namespace {
// Takes fn by value so that the coroutine frame owns it after invoke() has returned.
Routine invokeAfter(std::function<void()> fn, float delay) {
    co_await waitSeconds(delay);
    fn();
}
Routine invokeEvery(std::function<void()> fn, float delay, float period) {
    co_await waitSeconds(delay);
    while (true) {
        fn();
        co_await waitSeconds(period > 0 ? period : 0);
    }
}
} // namespace

RoutineHandle Component::invoke(std::function<void()> fn, float delay) {
    return startRoutine(invokeAfter(std::move(fn), delay));
}

RoutineHandle Component::invokeRepeating(std::function<void()> fn, float delay, float period) {
    return startRoutine(invokeEvery(std::move(fn), delay, period));
}

} // namespace spin
