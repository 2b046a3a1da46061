#pragma once
// A quicker hammer that swings its own object from its first frame: left,
// right (the same swing turned half round about y) or, with neither, a
// three-position ping-pong.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "track/Blends.h"

namespace spin {

class NewHammerEffect : public Component {
public:
    bool rotateLeft = false;
    bool rotateRight = false;
    bool pingPong = false;          // only when neither rotateLeft nor rotateRight
    float timeSpeed = 0.3f;         // ping-pong holds and swings back, seconds
    float rotateAngleLeft = 0;      // 40 in left or ping-pong mode
    float rotateAngleRight = 0;     // 40 in right mode
    float pingRotateAngleRight = 0; // -125 in ping-pong mode

    void start() override;

    Routine HammerDownLeft();
    Routine ReverseHammerDownLeft(float seconds);
    Routine HammerDownRight();
    Routine ReverseHammerDownRight(float seconds);
    Routine PingHammerDownLeft();
    Routine PingReverseHammerDownLeft(float seconds);
    Routine PingHammerDownRight();
    Routine PingReverseHammerDownRight(float seconds);

private:
    std::array<Swing, 2> left_{}, right_{};
    std::array<Swing, 4> ping_{};
    void buildSwings();
};

} // namespace spin
