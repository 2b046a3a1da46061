#pragma once
// A one-shot event on a volume: when the player's top first enters, it hides
// its target, plays the target's "Take 001" clip or gives objects gravity,
// and can switch on an effect and jolt the main camera after delays.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class Animation;
class GameObject;
class Transform;

// What an event does (the numbers are those level files use).
enum class SelectFeature : int {
    playAnimation = 0,
    HideTarget,
    onlyParticle,
    addPhysics,
};

struct HideObject {
    float hide_delay = 0; // seconds before the target is hidden
};

struct ParticleEffect {
    Ref<GameObject> particelEffect; // switched on after the delay (optional)
    float particleDelay = 0;
};

struct ApplyPhysics {
    std::vector<Ref<GameObject>> physicsObjects; // get a body with gravity after the delay
    float physicsDelay = 0;
};

class TriggerEvent : public Component {
public:
    SelectFeature selectFeature = SelectFeature::playAnimation;
    Ref<Transform> target;
    Ref<Animation> _animation; // found on the target when the feature plays an animation
    bool cameraShake = false;
    float shakedelay = 0;
    bool flag = false; // the event has fired
    HideObject _hideObject;
    ParticleEffect _particleEffect;
    ApplyPhysics _applyPhysics;

    void start() override;
    void onTriggerEnter(Collider& other) override;
};

} // namespace spin
