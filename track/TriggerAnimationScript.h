#pragma once
// Plays the "CardAnim" clip of `animObject` every time the player's top
// enters this volume.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class Animation;
class GameObject;

class TriggerAnimationScript : public Component {
public:
    Ref<GameObject> animObject;
    Ref<Animation> anim;

    void start() override;
    void onTriggerEnter(Collider& other) override;
};

} // namespace spin
