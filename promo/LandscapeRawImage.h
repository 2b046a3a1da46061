#pragma once
// Marks the landscape picture object of a promotion button.
#include "platform/core/Component.h"

namespace spin {

class LandscapeRawImage : public Component {};

} // namespace spin
