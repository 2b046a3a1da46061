#pragma once
// Internal to platform/physics: the Bullet world and the tables that tie
// colliders and bodies to it. Game code uses Physics.h, Rigidbody.h and the
// collider headers.
//
// Components keep their settings; the world keeps one slot per collider and
// per body in flat tables (indices, never pointers, so the tables can grow),
// owning the Bullet objects. Bullet objects carry their slot in userIndex and
// their kind in userIndex2. Additions and removals take effect at once (a
// component added during play pays its allocations there, not inside a step; no
// Bullet object outlives its component). The colliders a removed body leaves
// behind, reshapes and scale changes are queued and applied at the start of the
// next step or query, so deactivating a whole tree never rebuilds anything once
// per component.
//
// Bullet settings chosen here (a level scene has hundreds of static trigger
// volumes): static objects are put to sleep and their bounds are updated only
// when code moves them (Bullet's default re-inserts every bound every step);
// the broadphase is rebalanced once after a burst of static additions; each
// body carries its own gravity so that a change reaches sleeping bodies too.
// Kinematic bodies sleep in every step that code did not move them, and
// triggers riding on a body sleep with it, so a still prop costs no pair
// tests against the road it stands on (about 46k instructions a step each).
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/ContactEvents.h"
#include "platform/physics/Physics.h"

namespace spin {

class Collider;
class PairCache;
class Rigidbody;
class Transform;

// What a Bullet object stands for (btCollisionObject::getUserIndex2()).
enum ProxyKind : int { ProxyNone = 0, ProxyCollider = 1, ProxyBody = 2 };

struct ColliderSlot {
    Collider* collider = nullptr; // null: free slot
    const Transform* transform = nullptr;
    std::uint32_t generation = 0; // bumped each time the slot is taken; pairs check it
    int body = -1;                // owning body slot, -1 while static (or not attached)
    bool attached = false;        // has a Bullet representation
    bool queued = false;          // in the pending list
    bool reshape = false;         // the shape must be rebuilt from the component's settings
    bool trigger = false;         // isTrigger when attached
    bool road = false;            // a road box when attached (joint smoothing)
    Vec3 scale{1};                // absolute world scale the shape was built for
    btTransform local;            // pose relative to the owning body
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object; // static colliders and triggers have their own
    std::vector<int> neighbours;               // touching static boxes (joint smoothing)
    int nextWatch = -1;                        // next collider slot on the same transform
    int owner = -1;                            // the body findOwner gave, while ownerEpoch holds
    std::uint64_t ownerEpoch = 0;              // ownerEpoch() when owner was found; 0: not known
};

struct BodySlot {
    Rigidbody* rb = nullptr; // null: free slot
    const Transform* transform = nullptr;
    std::uint64_t seenVersion = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound; // when the shape is more than one plain collider
    std::vector<int> solids;                   // collider slots making the shape, by child index
    std::vector<int> triggers;                 // trigger collider slots riding on the body
    bool shapeDirty = true;
    bool queued = false;
    btVector3 velocityBefore{0, 0, 0}; // linear velocity when the step began
    int awakeSteps = 0;                // a kinematic body stays awake this many more steps
};

class PhysicsWorld {
public:
    // The world, created with its frame-loop system on first use.
    static PhysicsWorld& get();
    // False once the world was torn down at exit (components destroyed later skip it).
    static bool alive();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    // Registration, from the components' onEnable/onDisable and setters.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderChanged(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void bodyTypeChanged(Rigidbody& rb);
    void bodyMassChanged(Rigidbody& rb);
    void bodyDampingChanged(Rigidbody& rb);
    void bodyGravityChanged(Rigidbody& rb);
    void bodyConstraintsChanged(Rigidbody& rb);
    void bodyDetectionChanged(Rigidbody& rb);

    // One physics step of dt seconds (the stages listed in Physics.h).
    void step(float dt);
    // Stage 1 alone, for queries between steps.
    void sync();
    void optimizeBroadphase();

    btDiscreteDynamicsWorld& bullet() { return *world_; }
    ColliderSlot& colliderSlot(int i) { return colliders_[static_cast<std::size_t>(i)]; }
    BodySlot& bodySlot(int i) { return bodies_[static_cast<std::size_t>(i)]; }
    std::size_t colliderSlotCount() const { return colliders_.size(); }
    // The collider a point on a Bullet object belongs to (child index for compound bodies), or -1.
    int colliderOf(const btCollisionObject* object, int childIndex) const;
    // True for a body whose shape is a compound of several colliders.
    bool isCompound(const btCollisionObject* object) const {
        return object->getUserIndex2() == ProxyBody &&
               bodies_[static_cast<std::size_t>(object->getUserIndex())].compound != nullptr;
    }
    // The body slot a Bullet object moves with, or -1.
    int bodyOf(const btCollisionObject* object) const;
    // Linear velocity of a body slot for relative velocities (-1: static, zero).
    btVector3 pairVelocity(int body) const;
    const PhysicsStepStats& stats() const { return stats_; }

private:
    PhysicsWorld();
    void createBullet();
    void destroyBullet();
    void startAfresh();

    int takeColliderSlot();
    int takeBodySlot();
    void queueCollider(int slot);
    void queueBody(int slot);
    void claimSubtree(Rigidbody& rb);

    // Stage 1 parts.
    void syncBodies();
    void syncColliders();
    void syncCollider(int slot);
    void watch(int slot);
    void unwatch(int slot);
    void resolvePending();
    void resolveCollider(int slot);
    void rebuildDirtyBodies();
    void followTriggers();
    static void sleepKinematic(btRigidBody& body);
    // Kinematic bodies whose bounds (or whose triggers' bounds) overlap the
    // object's stay awake for two steps, so that they meet a static collider
    // that came or moved next to them while they slept.
    void wakeKinematicsNear(const btCollisionObject& object);
    // The same for the static colliders syncColliders moved, in one pass.
    void wakeKinematicsNearMoved();
    void applyGravity();
    void applyDamping(float dt);
    void maybeOptimize();

    // Attaching and detaching a collider's Bullet representation.
    static constexpr int Pending = -2;
    int findOwner(const Collider& c) const;
    // findOwner for a slot, from its cache while no parent changed and no body
    // came or went since it was found (a Pending answer is never kept).
    int cachedOwner(ColliderSlot& s);
    std::uint64_t ownerEpoch() const { return Transform::hierarchyVersion() + bodyEpoch_ + 1; }
    void attach(int slot, int body);
    void detach(int slot);
    void rebuildBody(int body);
    void addBodyToBullet(BodySlot& b);
    void setBodyDamping(BodySlot& b, float dt);
    void setBodyGravity(BodySlot& b);
    void setBodyCcd(BodySlot& b);
    static btTransform worldPose(const Transform& t);
    btTransform colliderPose(const ColliderSlot& s) const;
    btTransform bodyPose(const BodySlot& b) const;

    // Stage 3.
    void writeBack();

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox_, boxSphere_;
    std::unique_ptr<PairCache> pairCache_; // the broadphase's; made first, freed after it
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<BulletWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    btEmptyShape emptyShape_;

    std::vector<ColliderSlot> colliders_;
    // Per collider slot: its transform while attached (else null) and the pose
    // version the Bullet side matches.
    struct Watch {
        const Transform* transform = nullptr;
        std::uint64_t seenVersion = 0;
    };
    std::vector<Watch> watch_;
    std::vector<int> movedSlots_; // colliders on the transforms moved since the last sync
    struct MovedBox {
        btVector3 lo, hi;
    };
    std::vector<MovedBox> movedBoxes_; // broadphase boxes of the static colliders moved in this sync
    std::vector<BodySlot> bodies_;
    std::vector<int> freeColliders_, freeBodies_;
    std::vector<int> pendingColliders_, pendingBodies_;
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes_; // freed once bodies are rebuilt
    std::size_t liveColliders_ = 0;

    ContactEvents events_;
    PhysicsStepStats stats_;
    Vec3 appliedGravity_{0};
    float dampingDt_ = 0;
    std::uint64_t bodyEpoch_ = 0; // counts bodies entering and leaving the world
    int staticAdds_ = 0;          // static colliders attached since the last rebalance
    int quietSteps_ = 0;          // steps since the last static attachment
    bool optimizeSoon_ = false;

    class StepSystem : public System {
    public:
        void physicsStep(float dt) override { PhysicsWorld::get().step(dt); }
        void sceneBuilding() override;
        void sceneLoaded() override;
    };
    StepSystem system_;
};

} // namespace spin
