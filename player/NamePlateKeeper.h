#pragma once
// Keeps the player's name plate with its top. When the top crashes its body
// and rider fly apart under physics while the object carrying the plate stays
// where the crash happened, so the plate would hang over an empty road: it is
// hidden from the crash on.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class GameObject;
class MovementController;

class NamePlateKeeper : public Component {
public:
    Ref<GameObject> plate;       // the name plate, set by the prefab
    Ref<MovementController> top; // the top's controller, set by the prefab

    void lateUpdate() override;
};

} // namespace spin
