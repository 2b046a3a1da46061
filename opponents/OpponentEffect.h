#pragma once
// Writes where an opponent piece stands and how big it is, for laying out levels.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class Transform;

class OpponentEffect : public Component {
public:
    Ref<Transform> groundRef; // not used

    void start() override;
};

} // namespace spin
