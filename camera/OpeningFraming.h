#pragma once
// Keeps the top in one place on screen through a rotating opening. Neither
// follow does that by itself: the fly-in looks at a point behind the top, and
// the follow camera keeps a fixed pitch while its distance and height change,
// so the top would drift down behind Play after the handover and up toward
// the horizon once the follow camera has eased out.
//
// It sits on the rig after both follows, so that it runs once they have
// placed the rig, and it turns only the rig (the shakes stay on the camera
// under it). During the fly-in it aims the camera so that the top sits at
// `screenPoint`. When the follow camera takes over, it starts from where the
// fly-in left the rig relative to the top, sideways and along the road, and
// eases onto the follow's own placement and heading over `handoverSeconds`,
// still holding the top's height on screen. Once the follow camera has eased
// out to `settledDistance` it gives the rig's pitch back to the follow over
// `settleSeconds` and switches itself off; if the follow camera is switched
// off first (the run ended), it lets go at once and leaves the rig as it is.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace spin {

class Camera;
class CustomSmoothFollow;
class TempFollowScript;
class Transform;

class OpeningFraming : public Component {
public:
    Ref<Transform> top;            // the player's top; found by tag "Player" when unset
    Vec2 screenPoint{0.5f, 0.63f}; // where the top is held, in screen fractions (y from the top)
    float handoverSeconds = 1.5f;  // ease from the fly-in's place onto the follow camera's
    float settleSeconds = 2;       // ease of the pitch back to the follow camera's own
    float settledDistance = 18.5f; // follow distance at which the opening counts as over

    void start() override;
    void lateUpdate() override;

    // True once the rig is left to the follows again.
    bool done() const { return phase_ == Phase::Done; }

private:
    enum class Phase { FlyIn, Handover, Follow, Settle, Done };

    Quat aimAtTop(Vec3 topPosition) const;
    void finish();

    Ref<TempFollowScript> flyIn_;
    Ref<CustomSmoothFollow> follow_;
    Ref<Camera> camera_;
    Quat cameraLocal_{1, 0, 0, 0}; // the camera's resting turn on the rig
    Phase phase_ = Phase::FlyIn;
    Vec3 flyInOffset_{0};      // rig position minus the top's at the fly-in's last frame
    float clock_ = 0;          // seconds into the handover or the settle
    Quat written_{1, 0, 0, 0}; // the rotation this wrote last frame
    Quat rest_{1, 0, 0, 0};    // the rotation the follows left the rig with
};

} // namespace spin
