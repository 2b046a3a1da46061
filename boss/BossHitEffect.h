#pragma once
// What a hit does to the boss's looks (on the boss root): the boss body is
// thrown aside and eased back, and after the killing hit the whole boss
// flies off the track and is put away once far enough out.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Math.h"
#include "platform/render/Material.h"

namespace spin {

class Transform;

class BossHitEffect : public Component {
public:
    Ref<Transform> boss; // the boss body
    Ref<Transform> bossFacialObject;
    Vec3 resetFacialPos{0};
    Ref<Transform> bossCrownObject;
    Vec3 resetCrownPos{0};
    float bossXPos = 13;
    Vec3 sideDirectionRight{3, 0, 0};
    Vec3 sideDirectionLeft{-3, 0, 0};
    Vec3 forwardDirection{0, 0, 2};
    // The face's look while the body is thrown aside, and at rest; the
    // reset routine puts the face and crown back.
    MaterialHandle hitFaceMaterial;
    MaterialHandle restFaceMaterial;
    // How far the crown jumps off at a hit.
    Vec3 crownHitOffset{0, 1.5f, 0};

    // Beyond this |x| the flown-off boss is put away.
    static constexpr float offTrackX = 800;

    void start() override;
    void update() override;

    void ResetFacialExpBoss();
    void ResetCrownBoss();

private:
    void showHit();
    Routine push(float side, float tilt);
    Routine resetBody();
};

} // namespace spin
