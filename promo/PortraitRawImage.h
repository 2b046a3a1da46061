#pragma once
// Marks the portrait picture object of a promotion button.
#include "platform/core/Component.h"

namespace spin {

class PortraitRawImage : public Component {};

} // namespace spin
