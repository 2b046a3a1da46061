#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Statics.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PairCache.h"
#include "platform/physics/PairDispatcher.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/RoadJoints.h"

namespace spin {
namespace {
bool worldAlive = false;

using Clock = std::chrono::steady_clock;
double secondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Static colliders never meet each other; everything else meets everything.
constexpr int StaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int MovingGroup = btBroadphaseProxy::DefaultFilter;
constexpr int AllGroups = btBroadphaseProxy::AllFilter;

// Broadphase filter: the usual group test, and no pair between two parts of one
// body (a trigger riding on a body and the body's own shape).
class SameBodyFilter : public btOverlapFilterCallback {
public:
    explicit SameBodyFilter(const PhysicsWorld& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
        if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
        int b0 = world_.bodyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        if (b0 < 0) return true;
        return b0 != world_.bodyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    }

private:
    const PhysicsWorld& world_;
};

// Bullet damping d scales a velocity by (1 - d)^dt per step; drag asks for 1 - drag * dt.
btScalar dampingFor(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    float keep = 1.0f - drag * dt;
    if (keep <= 0) return 1;
    return 1.0f - std::pow(keep, 1.0f / dt);
}

btVector3 linearFactor(unsigned c) {
    return toBt(freePositionAxes(c));
}
btVector3 angularFactor(unsigned c) {
    return toBt(freeRotationAxes(c));
}

Vec3 absScale(const Transform& t) {
    return glm::abs(t.lossyScale());
}

bool samePose(const btTransform& a, const btTransform& b) {
    const float eps = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < eps;
}

template <class T>
void eraseValue(std::vector<T>& v, T value) {
    auto it = std::find(v.begin(), v.end(), value);
    if (it != v.end()) v.erase(it);
}
} // namespace

// ---- lifetime -------------------------------------------------------------

PhysicsWorld& PhysicsWorld::get() {
    static PhysicsWorld world;
    return world;
}

bool PhysicsWorld::alive() {
    return worldAlive;
}

PhysicsWorld::PhysicsWorld() {
    colliders_.reserve(1024);
    watch_.reserve(1024);
    movedSlots_.reserve(1024);
    movedBoxes_.reserve(1024);
    bodies_.reserve(256);
    freeColliders_.reserve(1024);
    freeBodies_.reserve(256);
    pendingColliders_.reserve(1024);
    pendingBodies_.reserve(256);
    retiredShapes_.reserve(64);
    Transform::movedTagged(); // made first, so it outlives this world (see the destructor)
    createBullet();
    worldAlive = true;
    Engine::addSystem(&system_, 0);
    Statics::registerReset([this] { startAfresh(); });
}

PhysicsWorld::~PhysicsWorld() {
    worldAlive = false;
    // Components still alive at exit skip us from now on; free what Bullet holds.
    for (auto& b : bodies_)
        if (b.body && b.body->isInWorld()) world_->removeRigidBody(b.body.get());
    for (auto& c : colliders_)
        if (c.object) world_->removeCollisionObject(c.object.get());
    // Transforms that outlive us must not hold tags or moved-list entries.
    for (std::size_t i = 0; i < watch_.size(); ++i) unwatch(static_cast<int>(i));
    bodies_.clear();
    colliders_.clear();
    destroyBullet();
}

void PhysicsWorld::createBullet() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<PairDispatcher>(config_.get());
    // Spheres on boxes (every top on every road piece) use Bullet's exact
    // sphere-box test instead of its default general convex one: the general
    // one loses a sliding sphere's contact about two steps in three and now
    // and then reports the road's normal pointing down.
    sphereBox_ = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    boxSphere_ = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    boxSphere_->m_swapped = true;
    dispatcher_->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphereBox_.get());
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, boxSphere_.get());
    pairCache_ = std::make_unique<PairCache>();
    broadphase_ = std::make_unique<btDbvtBroadphase>(pairCache_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<BulletWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(btVector3(0, 0, 0)); // each body carries its own
    world_->setForceUpdateAllAabbs(false);  // static bounds are updated when code moves them
    filter_ = std::make_unique<SameBodyFilter>(*this);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    RoadJoints::install(*this);
}

void PhysicsWorld::destroyBullet() {
    world_.reset();
    filter_.reset();
    solver_.reset();
    broadphase_.reset();
    pairCache_.reset();
    dispatcher_.reset();
    sphereBox_.reset();
    boxSphere_.reset();
    config_.reset();
}

// Engine::reset, or a scene load, destroyed every object first; a fresh Bullet
// world makes each test, and each scene, independent of the ones before it
// (pair order, pools, broadphase state). Nothing happens while colliders live.
void PhysicsWorld::startAfresh() {
    events_.clear();
    stats_ = {};
    if (liveColliders_ != 0 || std::any_of(bodies_.begin(), bodies_.end(), [](auto& b) { return b.rb; })) return;
    bodies_.clear();
    colliders_.clear();
    watch_.clear();
    freeColliders_.clear();
    freeBodies_.clear();
    pendingColliders_.clear();
    pendingBodies_.clear();
    retiredShapes_.clear();
    destroyBullet();
    createBullet();
    appliedGravity_ = Vec3(0);
    dampingDt_ = 0;
    staticAdds_ = quietSteps_ = 0;
    optimizeSoon_ = false;
}

// With the old scene gone, the next one starts in a fresh Bullet world: pair
// order and broadphase state then depend on the scene alone, not on the
// scenes played before it, so a level plays the same in any session.
void PhysicsWorld::StepSystem::sceneBuilding() {
    PhysicsWorld::get().startAfresh();
}

void PhysicsWorld::StepSystem::sceneLoaded() {
    PhysicsWorld::get().optimizeSoon_ = true;
}

// ---- registration ---------------------------------------------------------

int PhysicsWorld::takeColliderSlot() {
    int s;
    if (!freeColliders_.empty()) {
        s = freeColliders_.back();
        freeColliders_.pop_back();
    } else {
        s = static_cast<int>(colliders_.size());
        colliders_.emplace_back();
        watch_.emplace_back();
    }
    ++colliders_[static_cast<std::size_t>(s)].generation;
    return s;
}

int PhysicsWorld::takeBodySlot() {
    if (!freeBodies_.empty()) {
        int s = freeBodies_.back();
        freeBodies_.pop_back();
        return s;
    }
    bodies_.emplace_back();
    return static_cast<int>(bodies_.size()) - 1;
}

void PhysicsWorld::queueCollider(int slot) {
    ColliderSlot& s = colliderSlot(slot);
    if (s.queued) return;
    s.queued = true;
    pendingColliders_.push_back(slot);
}

void PhysicsWorld::queueBody(int slot) {
    BodySlot& b = bodySlot(slot);
    b.shapeDirty = true;
    if (b.queued) return;
    b.queued = true;
    pendingBodies_.push_back(slot);
}

// Colliders below a new body that have no nearer body move to it.
void PhysicsWorld::claimSubtree(Rigidbody& rb) {
    rb.gameObject().visit(false, [&](GameObject& g) {
        for (auto& comp : g.components())
            if (auto* c = componentTypes::as<Collider>(comp.get()); c && c->slot_ >= 0) resolveCollider(c->slot_);
        return true;
    });
}

void PhysicsWorld::addCollider(Collider& c) {
    if (c.slot_ >= 0) return;
    int s = takeColliderSlot();
    ColliderSlot& slot = colliderSlot(s);
    slot.collider = &c;
    slot.transform = &c.transform();
    slot.reshape = true;
    slot.ownerEpoch = 0;
    c.slot_ = s;
    ++liveColliders_;
    resolveCollider(s);
    rebuildDirtyBodies();
}

void PhysicsWorld::removeCollider(Collider& c) {
    int s = c.slot_;
    if (s < 0) return;
    detach(s);
    ColliderSlot& slot = colliderSlot(s);
    // The shape may still be a child of a body's shape until that body is rebuilt.
    if (slot.shape) retiredShapes_.push_back(std::move(slot.shape));
    slot.collider = nullptr;
    slot.transform = nullptr;
    slot.neighbours.clear();
    c.slot_ = -1;
    --liveColliders_;
    freeColliders_.push_back(s);
}

void PhysicsWorld::colliderChanged(Collider& c) {
    if (c.slot_ < 0) return;
    colliderSlot(c.slot_).reshape = true;
    queueCollider(c.slot_);
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.slot_ >= 0) return;
    int s = takeBodySlot();
    BodySlot& b = bodySlot(s);
    b.rb = &rb;
    b.transform = &rb.transform();
    b.seenVersion = b.transform->poseVersion();
    btRigidBody::btRigidBodyConstructionInfo info(rb.kinematic_ ? 0.0f : rb.mass_, nullptr, &emptyShape_);
    info.m_startWorldTransform = bodyPose(b);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(s);
    b.body->setUserIndex2(ProxyBody);
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.body->setLinearFactor(linearFactor(rb.constraints_));
    b.body->setAngularFactor(angularFactor(rb.constraints_));
    b.body->setLinearVelocity(toBt(rb.velocity_) * linearFactor(rb.constraints_));
    b.body->setAngularVelocity(toBt(rb.angularVelocity_) * angularFactor(rb.constraints_));
    b.velocityBefore = b.body->getLinearVelocity();
    rb.slot_ = s;
    ++bodyEpoch_;
    setBodyDamping(b, dampingDt_ > 0 ? dampingDt_ : Time::fixedDeltaTime);
    queueBody(s);
    claimSubtree(rb);
    rebuildDirtyBodies();
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    int s = rb.slot_;
    if (s < 0) return;
    BodySlot& b = bodySlot(s);
    rb.velocity_ = toVec3(b.body->getLinearVelocity());
    rb.angularVelocity_ = toVec3(b.body->getAngularVelocity());
    if (b.body->isInWorld()) world_->removeRigidBody(b.body.get());
    // Its colliders stay where they are and find a new owner (or turn static) at the next sync.
    auto release = [&](int c) {
        ColliderSlot& slot = colliderSlot(c);
        if (slot.object) world_->removeCollisionObject(slot.object.get());
        slot.object.reset();
        slot.attached = false;
        slot.body = -1;
        unwatch(c);
        queueCollider(c);
    };
    for (int c : b.triggers) release(c);
    for (int c : b.solids) release(c);
    b.body.reset();
    b.compound.reset();
    b.solids.clear();
    b.triggers.clear();
    b.rb = nullptr;
    b.transform = nullptr;
    rb.slot_ = -1;
    ++bodyEpoch_;
    freeBodies_.push_back(s);
}

void PhysicsWorld::bodyTypeChanged(Rigidbody& rb) {
    if (rb.slot_ < 0) return;
    queueBody(rb.slot_);
    rebuildDirtyBodies();
}

void PhysicsWorld::bodyMassChanged(Rigidbody& rb) {
    if (rb.slot_ < 0) return;
    BodySlot& b = bodySlot(rb.slot_);
    if (rb.kinematic_) return;
    btCollisionShape* shape = b.body->getCollisionShape();
    btVector3 inertia(rb.mass_ / 6, rb.mass_ / 6, rb.mass_ / 6);
    if (shape != &emptyShape_) shape->calculateLocalInertia(rb.mass_, inertia);
    b.body->setMassProps(rb.mass_, inertia);
    b.body->updateInertiaTensor();
    setBodyGravity(b);
}

void PhysicsWorld::bodyDampingChanged(Rigidbody& rb) {
    if (rb.slot_ >= 0) setBodyDamping(bodySlot(rb.slot_), dampingDt_ > 0 ? dampingDt_ : Time::fixedDeltaTime);
}

void PhysicsWorld::bodyGravityChanged(Rigidbody& rb) {
    if (rb.slot_ >= 0) setBodyGravity(bodySlot(rb.slot_));
}

void PhysicsWorld::bodyConstraintsChanged(Rigidbody& rb) {
    if (rb.slot_ < 0) return;
    btRigidBody& body = *bodySlot(rb.slot_).body;
    btVector3 lin = linearFactor(rb.constraints_), ang = angularFactor(rb.constraints_);
    body.setLinearFactor(lin);
    body.setAngularFactor(ang);
    body.setLinearVelocity(body.getLinearVelocity() * lin);
    body.setAngularVelocity(body.getAngularVelocity() * ang);
}

void PhysicsWorld::bodyDetectionChanged(Rigidbody& rb) {
    if (rb.slot_ >= 0) setBodyCcd(bodySlot(rb.slot_));
}

// ---- attaching ------------------------------------------------------------

// A root's world pose is its local one: no need to build its world matrix.
btTransform PhysicsWorld::worldPose(const Transform& t) {
    if (!t.parent()) return toBt(t.localPosition(), t.localRotation());
    return toBt(t.position(), t.rotation());
}

btTransform PhysicsWorld::colliderPose(const ColliderSlot& s) const {
    Vec3 center = s.collider->center();
    if (center == Vec3(0)) return worldPose(*s.transform);
    return toBt(s.transform->transformPoint(center), s.transform->rotation());
}

btTransform PhysicsWorld::bodyPose(const BodySlot& b) const {
    return worldPose(*b.transform);
}

// The nearest in-world body on the collider's object or an ancestor, -1 for none,
// or Pending when the nearest enabled body has not run its onEnable yet (it is
// later in the same activation batch and claims the collider when it does).
int PhysicsWorld::findOwner(const Collider& c) const {
    for (Transform* t = &c.transform(); t; t = t->parent())
        for (auto& comp : t->gameObject().components())
            if (auto* rb = componentTypes::as<Rigidbody>(comp.get())) {
                if (rb->slot_ >= 0) return rb->slot_;
                if (rb->isActiveAndEnabled() && !rb->isDestroying()) return Pending;
            }
    return -1;
}

int PhysicsWorld::cachedOwner(ColliderSlot& s) {
    const std::uint64_t epoch = ownerEpoch();
    if (s.ownerEpoch == epoch) return s.owner;
    const int owner = findOwner(*s.collider);
    s.owner = owner;
    s.ownerEpoch = owner == Pending ? 0 : epoch;
    return owner;
}

void PhysicsWorld::attach(int s, int body) {
    ColliderSlot& slot = colliderSlot(s);
    slot.trigger = slot.collider->isTrigger();
    const auto* box = dynamic_cast<const BoxCollider*>(slot.collider);
    slot.road = box && box->road();
    watch(s);
    slot.body = body;
    slot.attached = true;
    if (body < 0) {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(slot.shape.get());
        obj->setWorldTransform(colliderPose(slot));
        obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                               (slot.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        obj->setUserIndex(s);
        obj->setUserIndex2(ProxyCollider);
        world_->addCollisionObject(obj.get(), StaticGroup, AllGroups ^ StaticGroup);
        // Asleep, Bullet leaves its bounds alone; syncColliders updates them when code moves it.
        obj->forceActivationState(ISLAND_SLEEPING);
        slot.object = std::move(obj);
        if (slot.road && !slot.trigger) RoadJoints::link(*this, s);
        wakeKinematicsNear(*slot.object);
        ++staticAdds_;
        quietSteps_ = 0;
        return;
    }
    BodySlot& b = bodySlot(body);
    slot.local = bodyPose(b).inverse() * colliderPose(slot);
    if (slot.trigger) {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(slot.shape.get());
        obj->setWorldTransform(b.body->getWorldTransform() * slot.local);
        obj->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        obj->setUserIndex(s);
        obj->setUserIndex2(ProxyCollider);
        world_->addCollisionObject(obj.get(), MovingGroup, AllGroups);
        obj->forceActivationState(ACTIVE_TAG); // sleeps with its body (followTriggers)
        slot.object = std::move(obj);
        b.triggers.push_back(s);
        b.awakeSteps = 2; // a new trigger meets what it already overlaps
    } else {
        b.solids.push_back(s);
        queueBody(body);
    }
}

void PhysicsWorld::detach(int s) {
    ColliderSlot& slot = colliderSlot(s);
    if (!slot.attached) return;
    if (slot.object) {
        if (slot.body < 0 && staticAdds_ > 0) --staticAdds_; // gone again: no reason to rebalance
        if (slot.road && !slot.trigger && slot.body < 0) RoadJoints::unlink(*this, s);
        world_->removeCollisionObject(slot.object.get());
        slot.object.reset();
    }
    if (slot.body >= 0) {
        BodySlot& b = bodySlot(slot.body);
        if (slot.trigger) {
            eraseValue(b.triggers, s);
        } else {
            eraseValue(b.solids, s);
            queueBody(slot.body);
        }
    }
    slot.body = -1;
    slot.attached = false;
    unwatch(s);
}

// Tags the collider's transform, so that code moving it puts it on the moved list.
void PhysicsWorld::watch(int s) {
    unwatch(s);
    ColliderSlot& slot = colliderSlot(s);
    watch_[static_cast<std::size_t>(s)] = {slot.transform, slot.transform->poseVersion()};
    slot.nextWatch = slot.transform->watchTag();
    slot.transform->setWatchTag(s);
}

void PhysicsWorld::unwatch(int s) {
    Watch& w = watch_[static_cast<std::size_t>(s)];
    if (!w.transform) return;
    ColliderSlot& slot = colliderSlot(s);
    if (w.transform->watchTag() == s) {
        w.transform->setWatchTag(slot.nextWatch);
    } else {
        int prev = w.transform->watchTag();
        while (prev >= 0 && colliderSlot(prev).nextWatch != s) prev = colliderSlot(prev).nextWatch;
        if (prev >= 0) colliderSlot(prev).nextWatch = slot.nextWatch;
    }
    slot.nextWatch = -1;
    w.transform = nullptr;
}

// Gives a collider the Bullet representation its owner and settings call for.
void PhysicsWorld::resolveCollider(int s) {
    ColliderSlot& slot = colliderSlot(s);
    if (!slot.collider) return;
    int owner = cachedOwner(slot);
    if (owner == Pending) {
        detach(s);
        queueCollider(s); // settled by the body's arrival, or at the next step if it never comes
        return;
    }
    Vec3 scale = absScale(*slot.transform);
    bool reshape = slot.reshape || !slot.shape || scale != slot.scale;
    bool moved = !slot.attached || owner != slot.body || slot.trigger != slot.collider->isTrigger();
    if (!reshape && !moved) return;
    detach(s);
    if (reshape) {
        if (slot.shape) retiredShapes_.push_back(std::move(slot.shape));
        slot.shape = slot.collider->buildShape(scale);
        slot.scale = scale;
        slot.reshape = false;
    }
    if (slot.shape) attach(s, owner);
}

void PhysicsWorld::rebuildDirtyBodies() {
    for (std::size_t i = 0; i < pendingBodies_.size(); ++i) {
        int s = pendingBodies_[i];
        BodySlot& b = bodySlot(s);
        b.queued = false;
        if (b.rb && b.shapeDirty) rebuildBody(s);
    }
    pendingBodies_.clear();
    retiredShapes_.clear(); // no body refers to them any more
}

void PhysicsWorld::resolvePending() {
    const std::size_t n = pendingColliders_.size(); // those a pending body sends back wait for it
    for (std::size_t i = 0; i < n; ++i) {
        int s = pendingColliders_[i];
        colliderSlot(s).queued = false;
        resolveCollider(s);
    }
    pendingColliders_.erase(pendingColliders_.begin(), pendingColliders_.begin() + static_cast<std::ptrdiff_t>(n));
    rebuildDirtyBodies();
}

// Builds the body's shape from its solid colliders and (re)enters it into Bullet.
void PhysicsWorld::rebuildBody(int s) {
    BodySlot& b = bodySlot(s);
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (body.isInWorld()) world_->removeRigidBody(&body);
    std::unique_ptr<btCompoundShape> old = std::move(b.compound); // freed once the body holds its new shape
    btCollisionShape* shape = &emptyShape_;
    if (b.solids.size() == 1 && colliderSlot(b.solids[0]).transform == b.transform &&
        colliderSlot(b.solids[0]).collider->center() == Vec3(0)) {
        shape = colliderSlot(b.solids[0]).shape.get(); // one plain collider: no compound around it
    } else if (!b.solids.empty()) {
        b.compound = std::make_unique<btCompoundShape>(b.solids.size() > 8, static_cast<int>(b.solids.size()));
        for (int c : b.solids) b.compound->addChildShape(colliderSlot(c).local, colliderSlot(c).shape.get());
        shape = b.compound.get();
    }
    body.setCollisionShape(shape);
    int flags =
        body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb.kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    if (rb.kinematic_) {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(ACTIVE_TAG); // awake for its first steps, then asleep until code moves it
        b.awakeSteps = 2;
    } else {
        btVector3 inertia(rb.mass_ / 6, rb.mass_ / 6, rb.mass_ / 6);
        if (shape != &emptyShape_) shape->calculateLocalInertia(rb.mass_, inertia);
        body.setMassProps(rb.mass_, inertia);
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    body.updateInertiaTensor();
    setBodyGravity(b);
    setBodyCcd(b);
    b.shapeDirty = false;
    world_->addRigidBody(&body, MovingGroup, b.solids.empty() ? 0 : AllGroups);
}

void PhysicsWorld::setBodyDamping(BodySlot& b, float dt) {
    b.body->setDamping(dampingFor(b.rb->drag_, dt), dampingFor(b.rb->angularDrag_, dt));
}

void PhysicsWorld::setBodyGravity(BodySlot& b) {
    bool pulled = b.rb->useGravity_ && !b.rb->kinematic_;
    b.body->setGravity(pulled ? toBt(appliedGravity_) : btVector3(0, 0, 0));
}

// Bullet sweeps a sphere about the body's origin and, on a hit, places the body
// where that sphere touched: the larger the sphere, the shallower the body ends
// up in what it hit. 0.9 of the distance from the origin to the nearest face of
// the body's bounds keeps the sphere inside the body, so a body rolling on a
// surface never sweeps into it. A body whose origin lies outside its bounds gets none.
void PhysicsWorld::setBodyCcd(BodySlot& b) {
    btCollisionShape* shape = b.body->getCollisionShape();
    float r = 0;
    if (b.rb->detection_ == CollisionDetection::Continuous && shape != &emptyShape_) {
        btVector3 mn, mx;
        shape->getAabb(btTransform::getIdentity(), mn, mx);
        r = std::min({-mn.x(), -mn.y(), -mn.z(), mx.x(), mx.y(), mx.z()});
        r = std::max(0.0f, 0.9f * r);
    }
    b.body->setCcdMotionThreshold(r);
    b.body->setCcdSweptSphereRadius(r);
}

// ---- stage 1: sync --------------------------------------------------------

void PhysicsWorld::syncBodies() {
    for (BodySlot& b : bodies_) {
        if (!b.rb) continue;
        std::uint64_t v = b.transform->poseVersion();
        if (v != b.seenVersion) {
            b.seenVersion = v;
            btTransform pose = bodyPose(b);
            if (b.rb->kinematic_) {
                b.body->setWorldTransform(pose); // Bullet derives its velocity from the move
                b.awakeSteps = std::max(b.awakeSteps, 1);
            } else {
                b.body->setCenterOfMassTransform(pose); // a teleport: no sweep from the old place
                b.body->activate(true);
            }
        }
        if (b.rb->kinematic_) {
            if (b.awakeSteps > 0) {
                --b.awakeSteps;
                if (!b.body->isActive()) b.body->forceActivationState(ACTIVE_TAG);
            } else if (b.body->isActive()) {
                sleepKinematic(*b.body);
            }
        }
        b.velocityBefore = b.body->getLinearVelocity();
    }
}

// Only the colliders whose transforms were moved since the last sync are
// visited, in slot order (the order a poll of every collider would take).
void PhysicsWorld::syncColliders() {
    auto& moved = Transform::movedTagged();
    movedSlots_.clear();
    for (const Transform* t : moved) {
        t->clearMoved();
        for (int c = t->watchTag(); c >= 0; c = colliderSlot(c).nextWatch) movedSlots_.push_back(c);
    }
    moved.clear();
    std::sort(movedSlots_.begin(), movedSlots_.end());
    movedBoxes_.clear();
    for (int c : movedSlots_) syncCollider(c);
    wakeKinematicsNearMoved();
}

void PhysicsWorld::syncCollider(int slot) {
    Watch& w = watch_[static_cast<std::size_t>(slot)];
    if (!w.transform) return;
    std::uint64_t v = w.transform->poseVersion();
    if (v == w.seenVersion) return; // its body's write-back, not a code move
    w.seenVersion = v;
    ColliderSlot& s = colliders_[static_cast<std::size_t>(slot)];
    if (absScale(*s.transform) != s.scale) {
        queueCollider(slot);
        return;
    }
    if (s.body < 0) {
        if (cachedOwner(s) != -1) { // moved under a body
            queueCollider(slot);
            return;
        }
        s.object->setWorldTransform(colliderPose(s));
        world_->updateSingleAabb(s.object.get());
        if (const btBroadphaseProxy* p = s.object->getBroadphaseHandle())
            movedBoxes_.push_back({p->m_aabbMin, p->m_aabbMax});
        if (s.road && !s.trigger) RoadJoints::moved(*this, slot);
        return;
    }
    BodySlot& b = bodySlot(s.body);
    if (s.transform == b.transform) return; // rides in its body's own frame
    if (cachedOwner(s) != s.body) {
        queueCollider(slot);
        return;
    }
    btTransform local = bodyPose(b).inverse() * colliderPose(s);
    if (samePose(local, s.local)) return;
    s.local = local;
    if (s.trigger) return; // followTriggers places it
    auto it = std::find(b.solids.begin(), b.solids.end(), slot);
    if (b.compound && it != b.solids.end()) {
        b.compound->updateChildTransform(static_cast<int>(it - b.solids.begin()), local);
        b.body->activate(true); // a sleeping body would keep its old bounds
    } else {
        queueBody(s.body); // it was the body's plain shape: needs a compound now
    }
}

// A kinematic body that code did not move since the last step stands still:
// asleep, Bullet skips its pairs with whatever sleeps too (the road, static
// props), while anything awake that touches it is still tested. Its velocity
// is zero from here, as Bullet would have derived it from no move.
void PhysicsWorld::sleepKinematic(btRigidBody& body) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::wakeKinematicsNear(const btCollisionObject& object) {
    struct Near : btBroadphaseAabbCallback {
        PhysicsWorld* w;
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const int body = o ? w->bodyOf(o) : -1;
            if (body >= 0) {
                BodySlot& b = w->bodySlot(body);
                if (b.rb && b.rb->kinematic_) b.awakeSteps = std::max(b.awakeSteps, 2);
            }
            return true;
        }
    } near;
    near.w = this;
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    broadphase_->aabbTest(lo, hi, near);
}

namespace {
bool overlaps(const btVector3& lo0, const btVector3& hi0, const btVector3& lo1, const btVector3& hi1) {
    return lo0.x() <= hi1.x() && lo1.x() <= hi0.x() && lo0.y() <= hi1.y() && lo1.y() <= hi0.y() && lo0.z() <= hi1.z() &&
           lo1.z() <= hi0.z();
}
} // namespace

// One pass for every static collider code moved in this sync: the kinematic
// bodies (few) are tested against the moved boxes' union first, then against
// each box. The boxes are the broadphase's (with Bullet's contact threshold)
// and grow by the broadphase tree's own margin, so no body that a query of the
// tree would have found is missed.
void PhysicsWorld::wakeKinematicsNearMoved() {
    if (movedBoxes_.empty()) return;
    const btVector3 margin(0.1f, 0.1f, 0.1f);
    btVector3 lo = movedBoxes_[0].lo, hi = movedBoxes_[0].hi;
    for (MovedBox& m : movedBoxes_) {
        m.lo -= margin;
        m.hi += margin;
        lo.setMin(m.lo);
        hi.setMax(m.hi);
    }
    auto near = [&](const btCollisionObject& o) {
        const btBroadphaseProxy* p = o.getBroadphaseHandle();
        if (!p || !overlaps(p->m_aabbMin, p->m_aabbMax, lo, hi)) return false;
        for (const MovedBox& m : movedBoxes_)
            if (overlaps(p->m_aabbMin, p->m_aabbMax, m.lo, m.hi)) return true;
        return false;
    };
    for (BodySlot& b : bodies_) {
        if (!b.rb || !b.rb->kinematic_ || b.awakeSteps >= 2) continue;
        bool wake = near(*b.body);
        for (std::size_t i = 0; i < b.triggers.size() && !wake; ++i) wake = near(*colliderSlot(b.triggers[i]).object);
        if (wake) b.awakeSteps = 2;
    }
    movedBoxes_.clear();
}

// Triggers riding on a body move and sleep with it.
void PhysicsWorld::followTriggers() {
    for (BodySlot& b : bodies_) {
        if (!b.rb || b.triggers.empty()) continue;
        const bool awake = b.body->isActive();
        for (int c : b.triggers) {
            ColliderSlot& s = colliderSlot(c);
            if (awake) {
                s.object->setWorldTransform(b.body->getWorldTransform() * s.local);
                if (!s.object->isActive()) s.object->forceActivationState(ACTIVE_TAG);
            } else if (s.object->isActive()) {
                s.object->forceActivationState(ISLAND_SLEEPING);
            }
        }
    }
}

void PhysicsWorld::applyGravity() {
    Vec3 g = Physics::gravity;
    if (g == appliedGravity_) return;
    appliedGravity_ = g;
    for (BodySlot& b : bodies_)
        if (b.rb) setBodyGravity(b); // sleeping bodies too, so they wake up to the new value
}

void PhysicsWorld::applyDamping(float dt) {
    if (dt == dampingDt_) return;
    dampingDt_ = dt;
    for (BodySlot& b : bodies_)
        if (b.rb) setBodyDamping(b, dt);
}

// Static proxies move from Bullet's dynamic tree to its static one two steps
// after insertion; rebalancing the static tree then is what makes it cheap.
// A burst of them (a scene being built) is settled in the first step after
// it: two broadphase passes move them over and the tree is rebalanced at
// once, so the cost lands in the scene's first frame rather than in play.
void PhysicsWorld::maybeOptimize() {
    ++quietSteps_;
    if (staticAdds_ >= 16) {
        world_->updateAabbs();
        for (int i = 0; i < 2; ++i) broadphase_->calculateOverlappingPairs(dispatcher_.get());
        optimizeBroadphase();
        return;
    }
    if (optimizeSoon_ && staticAdds_ > 0 && quietSteps_ >= 3) optimizeBroadphase();
}

void PhysicsWorld::optimizeBroadphase() {
    broadphase_->optimize();
    staticAdds_ = 0;
    optimizeSoon_ = false;
}

void PhysicsWorld::sync() {
    syncBodies();
    syncColliders();
    resolvePending();
    followTriggers();
    world_->updateAabbs(); // queries read the broadphase
}

// ---- the step -------------------------------------------------------------

void PhysicsWorld::step(float dt) {
    auto t0 = Clock::now();
    // 1. sync
    syncBodies();
    syncColliders();
    resolvePending();
    followTriggers();
    applyGravity();
    applyDamping(dt);
    maybeOptimize();
    auto t1 = Clock::now();
    // 2. step
    world_->stepSimulation(dt, 0, dt);
    // 3. write back
    writeBack();
    auto t2 = Clock::now();
    // 4. events
    events_.run(*this);
    auto t3 = Clock::now();
    stats_.syncSeconds = secondsBetween(t0, t1);
    stats_.stepSeconds = secondsBetween(t1, t2);
    stats_.eventsSeconds = secondsBetween(t2, t3);
    stats_.touchingPairs = events_.touchingPairs();
}

void PhysicsWorld::writeBack() {
    for (BodySlot& b : bodies_) {
        if (!b.rb || b.rb->kinematic_ || !b.body->isActive()) continue;
        const btTransform& pose = b.body->getWorldTransform();
        Transform& t = b.rb->transform();
        t.setPositionAndRotation(toVec3(pose.getOrigin()), toQuat(pose.getRotation()));
        // What we wrote is not a code move: remember the versions it produced.
        b.seenVersion = t.poseVersion();
        for (int c : b.solids)
            watch_[static_cast<std::size_t>(c)].seenVersion = colliderSlot(c).transform->poseVersion();
        for (int c : b.triggers)
            watch_[static_cast<std::size_t>(c)].seenVersion = colliderSlot(c).transform->poseVersion();
    }
}

// ---- lookups for events and queries ---------------------------------------

int PhysicsWorld::colliderOf(const btCollisionObject* object, int childIndex) const {
    switch (object->getUserIndex2()) {
    case ProxyCollider: return object->getUserIndex();
    case ProxyBody: {
        const BodySlot& b = bodies_[static_cast<std::size_t>(object->getUserIndex())];
        if (b.solids.empty()) return -1;
        if (b.compound && childIndex >= 0 && childIndex < static_cast<int>(b.solids.size()))
            return b.solids[static_cast<std::size_t>(childIndex)];
        return b.solids[0];
    }
    default: return -1;
    }
}

int PhysicsWorld::bodyOf(const btCollisionObject* object) const {
    switch (object->getUserIndex2()) {
    case ProxyCollider: return colliders_[static_cast<std::size_t>(object->getUserIndex())].body;
    case ProxyBody: return object->getUserIndex();
    default: return -1;
    }
}

btVector3 PhysicsWorld::pairVelocity(int body) const {
    if (body < 0) return {0, 0, 0};
    const BodySlot& b = bodies_[static_cast<std::size_t>(body)];
    if (!b.rb) return {0, 0, 0};
    // A kinematic body's velocity comes from this step's move; a dynamic one's from before the solver.
    return b.rb->kinematic_ ? b.body->getLinearVelocity() : b.velocityBefore;
}

} // namespace spin
