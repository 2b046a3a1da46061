/*
 * Keeps enabled targets in one list in enable order, so disabling the newest makes the one enabled
 * before it current again.
 */
#include "platform/input/SteeringTarget.h"

#include <algorithm>
#include <vector>

#include "platform/input/Input.h"

namespace spin {
namespace {
std::vector<SteeringTarget*>& targets() {
    static std::vector<SteeringTarget*> list;
    return list;
}
} // namespace

SteeringTarget* SteeringTarget::current() {
    return targets().empty() ? nullptr : targets().back();
}

void SteeringTarget::onEnable() {
    targets().push_back(this);
    Input::install();
}

void SteeringTarget::onDisable() {
    std::erase(targets(), this);
}

} // namespace spin
