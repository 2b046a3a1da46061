/*
 * Scales the model from its current size to a target in a routine, capped by the limit that start
 * derives from the original size. IncreaseSize stops the old routine first, so two growths don't
 * write the scale in turn.
 */
#include "opponents/PlayerFuseEffect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace spin {
namespace {
// Spherical interpolation of two vectors: direction turns, length blends.
Vec3 slerpVectors(Vec3 a, Vec3 b, float t) {
    t = math::clamp01(t);
    const float la = math::length(a), lb = math::length(b);
    // A vector of almost no length has no direction to turn, and normalising it would divide by
    // nearly zero.
    if (la < 1e-6f || lb < 1e-6f) return math::lerp(a, b, t);
    const Vec3 na = a / la, nb = b / lb;
    const float cosAngle = math::clamp(glm::dot(na, nb), -1.0f, 1.0f);
    const float angle = std::acos(cosAngle);
    Vec3 dir = na;
    if (angle > 1e-4f) dir = (na * std::sin((1 - t) * angle) + nb * std::sin(t * angle)) / std::sin(angle);
    return dir * math::lerpUnclamped(la, lb, t);
}
} // namespace

void PlayerFuseEffect::start() {
    if (!playerModel) return;
    plrOrgSize = playerModel->transform().localScale();
    plrMaxSize = plrOrgSize * 2.0f;
}

void PlayerFuseEffect::IncreaseSize(Vec3 targetSize) {
    stopRoutine(growth_);
    growth_ = startRoutine(grow(targetSize));
}

Routine PlayerFuseEffect::grow(Vec3 targetSize) {
    if (!playerModel) co_return;
    const Vec3 origin = playerModel->transform().localScale();
    float t = 0;
    while (t <= increaseSizeTime) {
        // The last pass takes t beyond the duration and slerpVectors clamps it, so an uncapped
        // growth ends on the target itself.
        t += Time::deltaTime;
        if (!playerModel) co_return;
        Transform& m = playerModel->transform();
        const Vec3 s = m.localScale();
        if (s.x < plrMaxSize.x && s.y < plrMaxSize.y && s.z < plrMaxSize.z)
            m.setLocalScale(slerpVectors(origin, targetSize, t / increaseSizeTime));
        else
            m.setLocalScale(plrMaxSize);
        co_await endOfFrame();
    }
}

} // namespace spin
