#include "camera/OpeningFraming.h"

#include <cmath>

#include "camera/CustomSmoothFollow.h"
#include "camera/TempFollowScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace spin {
namespace {
float smooth01(float t) {
    t = math::clamp01(t);
    return t * t * (3 - 2 * t);
}
} // namespace

void OpeningFraming::start() {
    flyIn_ = gameObject().getComponent<TempFollowScript>();
    follow_ = gameObject().getComponent<CustomSmoothFollow>();
    if (Camera* c = gameObject().getComponentInChildren<Camera>(true)) {
        camera_ = c;
        if (&c->transform() != &transform()) cameraLocal_ = c->transform().localRotation();
    }
    if (!top)
        if (GameObject* p = GameObject::findWithTag("Player")) top = &p->transform();
    written_ = rest_ = transform().rotation();
    if (!top) finish();
}

// The rig's turn that puts the top at `screenPoint` of the camera under it.
Quat OpeningFraming::aimAtTop(Vec3 topPosition) const {
    const Vec3 toTop = topPosition - transform().position();
    if (math::length(toTop) < 1e-3f) return rest_;
    const Camera* c = camera_.get();
    const float halfTan = std::tan(0.5f * (c ? c->fieldOfView : 60.0f) * math::deg2rad);
    const float aspect = c ? c->aspect() : 1.0f;
    // Angles from the camera's axis to the point held: below it and to its right.
    const float below = std::atan((2 * screenPoint.y - 1) * halfTan) * math::rad2deg;
    const float right = std::atan((2 * screenPoint.x - 1) * halfTan * aspect) * math::rad2deg;
    const Quat camera = math::lookRotation(toTop) * math::euler(-below, -right, 0);
    return camera * glm::inverse(cameraLocal_);
}

void OpeningFraming::finish() {
    phase_ = Phase::Done;
    setEnabled(false);
}

void OpeningFraming::lateUpdate() {
    Transform* t = top.get();
    if (!t) return finish();
    Transform& rig = transform();
    // Whatever turned the rig since the last frame (the fly-in's look, the
    // follow camera's start) is what the rig would show without this.
    if (rig.rotation() != written_) rest_ = rig.rotation();
    const bool flying = flyIn_ && flyIn_->enabled();
    const bool following = follow_ && follow_->enabled();
    const float dt = Time::deltaTime;

    float yawWeight = 1, pitchWeight = 1;
    switch (phase_) {
    case Phase::FlyIn:
        if (flying) {
            flyInOffset_ = rig.position() - t->position();
            break;
        }
        if (!following) return finish();
        phase_ = Phase::Handover;
        clock_ = 0;
        [[fallthrough]];
    case Phase::Handover: {
        if (!following) return finish();
        // On the frame of the switch the follow camera has not placed the rig
        // yet; s is 0 there, so the rig stays with the fly-in's offset.
        const float s = handoverSeconds > 0 ? smooth01(clock_ / handoverSeconds) : 1;
        clock_ += dt;
        const Vec3 from = t->position() + flyInOffset_;
        Vec3 p = rig.position();
        p.x = math::lerp(from.x, p.x, s);
        p.z = math::lerp(from.z, p.z, s);
        rig.setPosition(p);
        yawWeight = 1 - s;
        if (s >= 1) phase_ = Phase::Follow;
        break;
    }
    case Phase::Follow:
        if (!following) return finish();
        yawWeight = 0;
        if (follow_->distance >= settledDistance) {
            phase_ = Phase::Settle;
            clock_ = 0;
        }
        break;
    case Phase::Settle:
        if (!following) return finish();
        clock_ += dt;
        yawWeight = 0;
        pitchWeight = settleSeconds > 0 ? 1 - smooth01(clock_ / settleSeconds) : 0;
        if (pitchWeight <= 0) {
            rig.setRotation(rest_);
            return finish();
        }
        break;
    case Phase::Done: return;
    }

    const Vec3 aim = math::eulerAngles(aimAtTop(t->position()));
    const Vec3 rest = math::eulerAngles(rest_);
    rig.setRotation(
        math::euler(math::lerpAngle(rest.x, aim.x, pitchWeight), math::lerpAngle(rest.y, aim.y, yawWeight), rest.z));
    written_ = rig.rotation();
}

} // namespace spin
