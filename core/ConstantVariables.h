#pragma once
// An empty component kept in the scenes; it has no run-time role.
#include "platform/core/Component.h"

namespace spin {

class ConstantVariables : public Component {};

} // namespace spin
