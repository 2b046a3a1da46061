/*
 * Plays the states of a controller and cross-fades between them. play() and crossFade() choose
 * states and start times, update() advances both clocks and finishes the fade, and apply() writes
 * the pose. Entry points that use the controller check for a replacement first, because the state
 * pointers refer into its list.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace spin {
namespace {
const std::string noState;
}

const AnimatorState* AnimatorController::find(std::string_view name) const {
    for (const AnimatorState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

const std::string& Animator::currentStateName() const {
    return current_ ? current_->name : noState;
}

// Not wrapped: a looping clip of 2 s reads 2.5 after 5 s.
float Animator::normalizedTime() const {
    if (!current_ || !current_->clip || current_->clip->length <= 0) return 0;
    return time_ / current_->clip->length;
}

float Animator::transitionWeight() const {
    if (!next_) return 0;
    // A fade of zero length counts as complete, which also avoids a division by zero.
    return fadeLength_ > 0 ? math::clamp01(fadeElapsed_ / fadeLength_) : 1;
}

// A replaced controller drops the states of the old one. Both bindings get
// room for its largest clip now, so that a first cross-fade mid-run does not allocate.
bool Animator::controllerChanged() {
    if (bound_ == controller.get()) return false;
    bound_ = controller.get();
    // These point into the old controller's states and must not be used with the new one.
    current_ = next_ = nullptr;
    std::size_t tracks = 0;
    if (bound_)
        for (const AnimatorState& s : bound_->states)
            if (s.clip) tracks = std::max(tracks, s.clip->tracks.size());
    currentBinding_.targets.reserve(tracks);
    nextBinding_.targets.reserve(tracks);
    return true;
}

bool Animator::play(std::string_view state, float normalizedTime) {
    controllerChanged();
    const AnimatorState* s = controller ? controller->find(state) : nullptr;
    // An unknown name leaves the running state and any fade untouched.
    if (!s) {
        Log::error("Animator on '" + gameObject().name + "' has no state named '" + std::string(state) + "'");
        return false;
    }
    current_ = s;
    next_ = nullptr;
    time_ = s->clip ? normalizedTime * s->clip->length : 0;
    // Shows the new pose at once instead of at the next update().
    apply();
    return true;
}

bool Animator::crossFade(std::string_view state, float normalizedDuration, float normalizedOffset) {
    controllerChanged();
    const AnimatorState* s = controller ? controller->find(state) : nullptr;
    if (!s) {
        Log::error("Animator on '" + gameObject().name + "' has no state named '" + std::string(state) + "'");
        return false;
    }
    if (!current_) return play(state, normalizedOffset);
    if (next_) { // a fade during a fade continues from where the blend stands
        current_ = next_;
        time_ = nextTime_;
    }
    next_ = s;
    nextTime_ = s->clip ? normalizedOffset * s->clip->length : 0;
    // The duration is a fraction of the outgoing clip, not the incoming one: 0.25 of a 2 s clip
    // fades for 0.5 s. After an interrupted fade, the outgoing clip is the one just promoted
    // above.
    const float len = current_->clip ? current_->clip->length : 0;
    fadeLength_ = std::max(0.0f, normalizedDuration) * len;
    fadeElapsed_ = 0;
    return true;
}

void Animator::onEnable() {
    controllerChanged();
    // An object enabled again keeps its state and time; only one without a state starts the first
    // in the list.
    if (!current_ && controller && !controller->states.empty()) play(controller->states.front().name);
}

void Animator::update() {
    if (controllerChanged() && controller && !controller->states.empty()) play(controller->states.front().name);
    if (!current_) return;
    const float dt = Time::deltaTime * speed;
    time_ += dt * current_->speed;
    if (next_) {
        nextTime_ += dt * next_->speed;
        // The fade follows the animator's speed but not the speed of either state.
        fadeElapsed_ += dt;
        if (fadeElapsed_ >= fadeLength_) {
            // The incoming state keeps its own clock, so its motion continues without a jump when
            // it takes over.
            current_ = next_;
            time_ = nextTime_;
            next_ = nullptr;
        }
    }
    apply();
}

void Animator::apply() {
    // The outgoing pose must be written first, at full weight, because the incoming one blends
    // from what the transforms hold. At weight 0.25 the result is three quarters outgoing;
    // transforms the incoming clip has no track for keep the outgoing pose.
    if (current_ && current_->clip) {
        currentBinding_.bind(current_->clip.get(), transform());
        currentBinding_.apply(current_->clip->normalized(time_));
    }
    if (next_ && next_->clip) {
        nextBinding_.bind(next_->clip.get(), transform());
        nextBinding_.apply(next_->clip->normalized(nextTime_), transitionWeight());
    }
}

} // namespace spin
