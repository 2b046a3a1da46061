#pragma once
// Internal to platform/physics: Bullet's dynamics world, with the passes it
// makes over every object each step limited to the objects that can move.
//
// Bullet walks its whole object list four times a step (bounds, kinematic
// state, and twice for islands), yet a static object (a level's hundreds of
// rings, volumes and road pieces) gets nothing from those walks: it sleeps,
// so its bounds are left alone; it is no rigid body, so it keeps no kinematic
// state; and its island tags never change. This world keeps its own list of
// the other objects, in the order of Bullet's list, and runs those four walks
// over it alone, visiting the same objects in the same order as Bullet would,
// so a step comes out bit for bit the same. Statics stay in Bullet's list:
// pairs, queries and removals are untouched.
#include <vector>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

namespace spin {

class BulletWorld : public btDiscreteDynamicsWorld {
public:
    BulletWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* config);
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;
    ~BulletWorld() override;

    // A step; adding or removing an object meanwhile (from a callback Bullet
    // makes during it) is engine misuse and stops the program when checks are on.
    int stepSimulation(btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep) override;
    // Every addition and removal of an object comes through these.
    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void removeRigidBody(btRigidBody* body) override;
    // Bounds of the awake moving objects (static ones are updated when code moves them).
    void updateAabbs() override;

protected:
    void saveKinematicState(btScalar timeStep) override;

private:
    // Island bookkeeping over the moving objects only.
    class Islands : public btSimulationIslandManager {
    public:
        explicit Islands(BulletWorld& world) : world_(world) {}
        void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
        void storeIslandActivationState(btCollisionWorld* world) override;

    private:
        BulletWorld& world_;
    };

    static bool isStill(const btCollisionObject& object);
    void forget(btCollisionObject* object);
    // The moving objects, sorted again by their place in Bullet's list after a change.
    const std::vector<btCollisionObject*>& moving();

    std::vector<btCollisionObject*> moving_;
    bool unsorted_ = false;
    bool stepping_ = false;
    Islands islands_;
};

} // namespace spin
