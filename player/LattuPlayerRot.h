#pragma once
// Spins the player's top body with its forward speed while it drives on the
// ground, and flips the top once around after a jump pad.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace spin {

class GameObject;
class Transform;

class LattuPlayerRot : public Component {
public:
    Ref<Transform> lattuObj;       // the spinning body
    Ref<GameObject> cam;           // the scene camera's object
    bool flipCompleteFlag = false; // set by the unused flip routines

    void start() override;
    void update() override;

    // Kept, but nothing starts them: a two-part eased flip.
    Routine flipLattu();
    Routine flipLattuBack();
};

} // namespace spin
