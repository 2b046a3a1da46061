#pragma once
// The physics layer, built on Bullet. Bodies (Rigidbody) and colliders are
// components; this class holds the global settings and the queries.
//
// One physics step runs after every fixedUpdate of a fixed step, in stages:
//   1. sync: code moves of transforms reach the colliders and bodies (teleport
//      for dynamic bodies, motion for kinematic ones); bodies and colliders
//      added, removed or reshaped since the last step are attached;
//   2. step: Bullet advances one fixed step at the current gravity;
//   3. write back: dynamic bodies write their poses to their transforms;
//   4. events: the touching pairs of this step are diffed against the last
//      step's and the contact and trigger callbacks run.
//
// Reporting rule: a pair reports only when at least one side belongs to a body
// (kinematic counts); two static colliders never report. Routing rule: each
// event goes to the components of each collider's own object and, when that
// collider belongs to a body on another object, of that body's object, each
// object once. Components receive the callbacks whether enabled or not (so one
// can enable itself in response), unless they are being destroyed. "Stay" is
// sent every step while the pair persists. A collider leaving the world
// (disabled, deactivated, destroyed) ends its pairs silently: no exit is sent.
#include <limits>
#include <vector>

#include "platform/core/Statics.h"
#include "platform/math/Math.h"

namespace spin {

class Collider;
class Rigidbody;
class Transform;

// Whether a query sees trigger volumes.
enum class QueryTriggers { Include, Ignore };

// The nearest surface a ray met.
struct RaycastHit {
    Vec3 point{0};                  // world position of the hit
    Vec3 normal{0, 1, 0};           // surface normal at the hit
    float distance = 0;             // from the ray's origin
    Collider* collider = nullptr;   // the collider hit
    Rigidbody* rigidbody = nullptr; // its body, or null when static
};

// Cost of the last physics step, in seconds of wall time, and what it found.
struct PhysicsStepStats {
    double syncSeconds = 0;   // stage 1
    double stepSeconds = 0;   // stages 2 and 3
    double eventsSeconds = 0; // stage 4, callbacks included
    int touchingPairs = 0;    // solid and trigger pairs touching after the step
};

class Physics {
public:
    // Global gravity, read at every step and applied to every body that uses gravity.
    static Static<Vec3> gravity;
    // Smooths the shared edges of touching static boxes (on by default; tests turn it off to show why).
    static Static<bool> smoothJoints;

    // Nearest collider along a ray from origin in direction (need not be unit) within maxDistance.
    static bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(), unsigned layerMask = ~0u,
                        QueryTriggers triggers = QueryTriggers::Include);
    // True when a ray from origin meets any collider within maxDistance.
    static bool raycast(Vec3 origin, Vec3 direction, float maxDistance = std::numeric_limits<float>::infinity(),
                        unsigned layerMask = ~0u, QueryTriggers triggers = QueryTriggers::Include);
    // Colliders overlapping a sphere, each once, in no particular order.
    static std::vector<Collider*> overlapSphere(Vec3 center, float radius, unsigned layerMask = ~0u,
                                                QueryTriggers triggers = QueryTriggers::Include);
    // Colliders overlapping a box of the given half extents and rotation.
    static std::vector<Collider*> overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation = Quat(1, 0, 0, 0),
                                             unsigned layerMask = ~0u, QueryTriggers triggers = QueryTriggers::Include);
    // Brings the world up to date with code moves now (queries do this themselves).
    static void syncTransforms();
    // Rebalances the broadphase; done by itself a few steps after a scene load or a burst of
    // static colliders, so only a tool that builds a world by hand needs it.
    static void optimizeBroadphase();
    // What the last physics step cost.
    static const PhysicsStepStats& lastStepStats();
};

} // namespace spin
