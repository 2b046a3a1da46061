#pragma once
// A hammer that swings about its pivot `handle`: sideways for ever, or
// forward once. It starts when first enabled (a "HammerCannons" volume
// enables it), so scenes place it disabled.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "track/Blends.h"

namespace spin {

class Transform;

class HammerEffect : public Component {
public:
    Ref<Transform> handle;       // pivot whose world rotation the swings set
    float endTime = 1;           // seconds of a down swing
    float ReverseEndTime = 0.5f; // seconds of a swing back
    bool rotateLeft = false;
    bool rotateRight = false;
    bool rotateForward = false;
    float rotateAngleLeft = 0;    // 88 when rotateLeft
    float rotateAngleRight = 0;   // -88 when rotateRight
    float rotateAngleForward = 0; // -82 when rotateForward

    void start() override;
    void update() override;

    Routine HammerDownLeft();
    Routine ReverseHammerDownLeft();
    Routine HammerDownRight();
    Routine ReverseHammerDownRight();
    Routine HammerDownRightForward();
    Routine ReverseHammerDownRightForward();

private:
    // Down and back for each sense; the left and right pairs loop, the forward pair ends.
    std::array<Swing, 2> left_{}, right_{}, forward_{};
    void buildSwings();
};

} // namespace spin
