#pragma once
// The player's tops: a lathe-turned spinning top with a rider, built from the
// renderer's procedural meshes, carrying the movement controller and its
// crash components. Tree (names are what code and tests find):
//   PlayerTop        tag "Player": Rigidbody, SphereCollider, MovementController,
//                    LattuCollision, LattuPlayerRot, SartingRoadsLooper
//     Tip            trigger at the tip: WheelCollision
//     Bike           the body model (`bike`): Animator "dropEffectBike"/"stillBike",
//                    MeshCollider (off until death)
//       Spinner      the spinning body (`lattuObj`): LattuFlickeringEffect,
//                    LattuPlayerDeathEffect (off)
//       Character    the rider (`character`), trigger with CharacterCollision
//     Dummy          loose rider (`dummy`, hidden, own Rigidbody)
//     HandLeft, HandRight  the hands (`animObject`, `animObject2`), clip "HandAnim"
//     HandParticles  (`handAnimParticle`, hidden)
//     NamePlate      (`namePosPlane`)
#include <vector>

#include "platform/core/Prefab.h"
#include "platform/math/Math.h"

namespace spin {

class GameObject;

// Colours of one top of the roster.
struct PlayerLook {
    Color body{1.0f, 0.28f, 0.45f, 1}; // the turned body
    Color rim{0.2f, 1.0f, 0.95f, 1};   // the glowing rim
    Color rider{1.0f, 0.85f, 0.2f, 1}; // the rider's suit
    const char* name = "Blaze";
    // The turned body's outline, (radius, height) from the tip up on a top one
    // unit tall; empty for the classic shape. Its widest band sits at half height.
    std::vector<Vec2> profile;
};

// Radius of the top's solid sphere (diameter 3).
constexpr float playerTopRadius = 1.5f;
// Mass of the top's body; the airborne braking (-10 x velocity per step) acts on it.
constexpr float playerTopMass = 100.0f;

// Builds one player top (inside a construction scope when called by instantiate).
GameObject* buildPlayerTop(const PlayerLook& look = {});

} // namespace spin
