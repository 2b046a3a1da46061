#include "platform/physics/BulletWorld.h"

#include <algorithm>

#include "platform/core/Assert.h"

namespace spin {

BulletWorld::BulletWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                         btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), islands_(*this) {
    moving_.reserve(256);
    // Ours replaces the island manager the base class made for itself.
    if (m_ownsIslandManager) {
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
    }
    m_islandManager = &islands_;
    m_ownsIslandManager = false;
}

BulletWorld::~BulletWorld() = default;

bool BulletWorld::isStill(const btCollisionObject& object) {
    return !btRigidBody::upcast(&object) && (object.getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT);
}

int BulletWorld::stepSimulation(btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep) {
    stepping_ = true;
    const int steps = btDiscreteDynamicsWorld::stepSimulation(timeStep, maxSubSteps, fixedTimeStep);
    stepping_ = false;
    return steps;
}

void BulletWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    SPIN_ASSERT(!stepping_, "a physics object added while the physics world steps");
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    if (isStill(*object)) {
        // What Bullet's island pass would have written on it at the next step, for good.
        object->setIslandTag(-1);
        object->setCompanionId(-2);
        object->setHitFraction(1);
        return;
    }
    moving_.push_back(object);
    unsorted_ = true;
}

void BulletWorld::removeCollisionObject(btCollisionObject* object) {
    SPIN_ASSERT(!stepping_, "a physics object removed while the physics world steps");
    btDiscreteDynamicsWorld::removeCollisionObject(object); // rigid bodies go on to removeRigidBody
    forget(object);
}

void BulletWorld::removeRigidBody(btRigidBody* body) {
    SPIN_ASSERT(!stepping_, "a rigid body removed while the physics world steps");
    btDiscreteDynamicsWorld::removeRigidBody(body);
    forget(body);
}

// Bullet fills the hole a removal leaves with its last object, so the order changes either way.
void BulletWorld::forget(btCollisionObject* object) {
    auto it = std::find(moving_.begin(), moving_.end(), object);
    if (it != moving_.end()) moving_.erase(it);
    unsorted_ = true;
}

const std::vector<btCollisionObject*>& BulletWorld::moving() {
    if (unsorted_) {
        std::sort(moving_.begin(), moving_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
            return a->getWorldArrayIndex() < b->getWorldArrayIndex();
        });
        unsorted_ = false;
    }
    return moving_;
}

void BulletWorld::updateAabbs() {
    if (m_forceUpdateAllAabbs) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    for (btCollisionObject* o : moving())
        if (o->isActive()) updateSingleAabb(o);
}

void BulletWorld::saveKinematicState(btScalar timeStep) {
    for (btCollisionObject* o : moving()) {
        btRigidBody* body = btRigidBody::upcast(o);
        if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

// Numbers the dynamic bodies for the union-find, in list order, and joins those that touch.
void BulletWorld::Islands::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
    int index = 0;
    for (btCollisionObject* o : world_.moving()) {
        if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
        o->setCompanionId(-1);
        o->setHitFraction(1);
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
}

// Writes each body's island back, and where it sits in Bullet's list for the island pass.
void BulletWorld::Islands::storeIslandActivationState(btCollisionWorld*) {
    int index = 0;
    for (btCollisionObject* o : world_.moving()) {
        if (!o->isStaticOrKinematicObject()) {
            o->setIslandTag(getUnionFind().find(index));
            getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
            o->setCompanionId(-1);
            ++index;
        } else {
            o->setIslandTag(-1);
            o->setCompanionId(-2);
        }
    }
}

} // namespace spin
