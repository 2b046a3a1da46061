/*
 * Keeps the enabled lights in enabling order, so when the first is disabled the next one takes
 * over as main().
 */
#include "platform/render/Light.h"

#include <algorithm>

namespace spin {
namespace {
std::vector<Light*>& lights() {
    static std::vector<Light*> list;
    return list;
}
} // namespace

Light* Light::main() {
    return lights().empty() ? nullptr : lights().front();
}
void Light::onEnable() {
    lights().push_back(this);
}
void Light::onDisable() {
    std::erase(lights(), this);
}

} // namespace spin
