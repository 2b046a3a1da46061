/*
 * Logs the position, local scale and collider size once at start and changes nothing in the scene.
 */
#include "opponents/OpponentEffect.h"

#include <sstream>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"

namespace spin {
namespace {
std::string text(Vec3 v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}
} // namespace

void OpponentEffect::start() {
    Log::info("Pos : " + text(transform().position()));
    Log::info("Scale : " + text(transform().localScale()));
    // Stays zero without a box collider, so the size line is still written.
    Vec3 size(0);
    if (auto* box = gameObject().getComponent<BoxCollider>()) size = box->bounds().size();
    Log::info("ColliderSize : " + text(size));
}

} // namespace spin
