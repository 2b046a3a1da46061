#pragma once
// Marks a promotion frame: the parent of one AppPromoButton.
#include "platform/core/Component.h"

namespace spin {

class AppPromoFrame : public Component {};

} // namespace spin
