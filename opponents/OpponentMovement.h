#pragma once
// An opponent top's run: it stands still until its start volume fires, then
// runs along +z for a while, makes one sideways swerve when asked and stays
// inside the track band. The root carries this; its fourth child (index 3)
// is the spinning body that the swerve tilts.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/UiTexture.h"

namespace spin {

class Transform;

class OpponentMovement : public Component {
public:
    float speedMultiplier = 0.5f; // scales the run speed
    bool GoLeft = false;          // swerve direction: exactly one of the two must be set
    bool GoRight = false;
    float oppMoveToRot = -25;           // body tilt during a swerve, degrees about z (negated for GoLeft)
    float EndTimeXPos = 1;              // swerve duration, seconds
    float currSpeed = 0;                // forward distance of the current frame
    bool isStartMovement = false;       // runs while set
    bool isFarColliderEnabled = false;  // swerve request, consumed by the next frame
    bool isNearColliderEnabled = false; // the player's top entered the near volume
    int oppAssignedSno = 0;             // race position
    std::string oppAssignedName;        // display name
    SpriteHandle oppAssignedExpression; // face picture for the rank board
    float speed = 0;                    // speedMultiplier x 0.5625
    float minVelocity = 0;
    float responseVelocityMax = 0;
    float actualCurrSpeed = 0; // minVelocity + speed while running
    float restrictedX = 8.5f;  // half-width of the track band

    // World units per second of game time for a given actualCurrSpeed.
    static constexpr float unitsPerSpeed = 100.0f / 1.66f;

    void start() override;
    void update() override;

    Routine OppMoveLeftHorizontalEffect();
    Routine OppMoveRightHorizontalEffect();
    Routine ResetOppRotation();

    // The spinning body (child index 3), or null when the tree lacks it.
    Transform* body() const;

private:
    Routine swerve(float side, float tiltSpan);
};

} // namespace spin
