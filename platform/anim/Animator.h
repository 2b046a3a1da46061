#pragma once
// The state animator: a controller lists named states, each a clip with a
// speed; the animator plays one state and cross-fades to another over a
// share of the current state's length. Disabling the component freezes the pose.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

namespace spin {

struct AnimatorState {
    std::string name;
    ClipHandle clip;
    float speed = 1;
};

struct AnimatorController {
    std::vector<AnimatorState> states; // the first is the default state
    const AnimatorState* find(std::string_view name) const;
};

class Animator : public Component {
public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;

    // Switches to a state at once, at a normalised time.
    bool play(std::string_view state, float normalizedTime = 0);
    // Blends from the current state to `state` over `normalizedDuration` times
    // the current state's length; the new state starts at `normalizedOffset`.
    // Unknown states log one line and change nothing.
    bool crossFade(std::string_view state, float normalizedDuration, float normalizedOffset = 0);

    const std::string& currentStateName() const;
    // Normalised time of the current state (past 1 once a clip has run through).
    float normalizedTime() const;
    bool isInTransition() const { return next_ != nullptr; }
    // Share of the next state in the pose while in transition (0..1).
    float transitionWeight() const;

    void onEnable() override;
    void update() override;

private:
    const AnimatorController* bound_ = nullptr; // the controller current_ and next_ point into
    const AnimatorState* current_ = nullptr;
    const AnimatorState* next_ = nullptr;
    float time_ = 0, nextTime_ = 0;
    float fadeElapsed_ = 0, fadeLength_ = 0;
    ClipBinding currentBinding_, nextBinding_;
    void apply();
    bool controllerChanged();
};

} // namespace spin
