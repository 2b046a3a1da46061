/*
 * Answers ray and overlap queries against the Bullet world and defines the global physics
 * settings. A query first syncs the world, so that code moves made since the last step count, then
 * hands Bullet a callback that filters twice. needsCollision turns away whole Bullet objects, and
 * addSingleResult maps a reported child shape to its collider slot and tests that collider's
 * layer. The layer test has to wait until then because one Bullet object can carry several
 * colliders on different layers.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace spin {

Static<Vec3> Physics::gravity{Vec3(0, -9.81f, 0)};
Static<bool> Physics::smoothJoints{true};

namespace {
constexpr float LongestRay = 1e5f; // longer rays lose precision in Bullet's float sweeps

// The & 31 keeps the shift below the width of the mask, so layers wrap: layer 2 passes with mask
// 4, and so would layer 34.
bool layerAllowed(const Collider& c, unsigned mask) {
    return (mask >> (static_cast<unsigned>(c.gameObject().layer) & 31u)) & 1u;
}

// True when the query may look at this Bullet object at all (the finer test is per collider).
bool objectAllowed(PhysicsWorld& w, const btCollisionObject* o, QueryTriggers triggers) {
    // The user index is read as a collider slot only for a ProxyCollider object. Of the other
    // kinds only ProxyBody passes, and its colliders are resolved once a hit names the child.
    if (o->getUserIndex2() != ProxyCollider) return o->getUserIndex2() == ProxyBody;
    const ColliderSlot& s = w.colliderSlot(o->getUserIndex());
    return s.collider && (triggers == QueryTriggers::Include || !s.trigger);
}

class RayCallback : public btCollisionWorld::RayResultCallback {
public:
    RayCallback(PhysicsWorld& w, unsigned mask, QueryTriggers triggers) : world_(w), mask_(mask), triggers_(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayResultCallback::needsCollision(proxy) &&
               objectAllowed(world_, static_cast<const btCollisionObject*>(proxy->m_clientObject), triggers_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child's index in m_triangleIndex; a hit without
        // shape info gives -1.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        int c = world_.colliderOf(r.m_collisionObject, child);
        // Returning the fraction unchanged leaves the ray at its present length, so a collider on
        // an excluded layer does not hide one behind it. An accepted hit shortens the ray, and
        // Bullet then reports only nearer ones, which is why the fields below can be overwritten
        // without comparing.
        if (c < 0 || !layerAllowed(*world_.colliderSlot(c).collider, mask_)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
    // Stays -1 until a hit is accepted; raycast() reads that as a miss.
    int collider = -1;
    btVector3 normal{0, 1, 0};

private:
    PhysicsWorld& world_;
    unsigned mask_;
    QueryTriggers triggers_;
};

class OverlapCallback : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(PhysicsWorld& w, const btCollisionObject& query, unsigned mask, QueryTriggers triggers,
                    std::vector<Collider*>& out)
        : world_(w), query_(query), mask_(mask), triggers_(triggers), out_(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ContactResultCallback::needsCollision(proxy) &&
               objectAllowed(world_, static_cast<const btCollisionObject*>(proxy->m_clientObject), triggers_);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may pass the query object on either side, so its address decides which wrapper
        // and child index belong to the world's object.
        bool queryFirst = w0->getCollisionObject() == &query_;
        const btCollisionObject* o = queryFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        int c = world_.colliderOf(o, queryFirst ? index1 : index0);
        if (c < 0) return 0;
        Collider* col = world_.colliderSlot(c).collider;
        // One collider can report several contact points; the search keeps it to a single entry in
        // the result.
        if (layerAllowed(*col, mask_) && std::find(out_.begin(), out_.end(), col) == out_.end()) out_.push_back(col);
        return 0;
    }

private:
    PhysicsWorld& world_;
    const btCollisionObject& query_;
    unsigned mask_;
    QueryTriggers triggers_;
    std::vector<Collider*>& out_;
};

std::vector<Collider*> overlap(btCollisionShape& shape, const btTransform& pose, unsigned mask,
                               QueryTriggers triggers) {
    PhysicsWorld& w = PhysicsWorld::get();
    w.sync();
    // The query object is never added to the world. It only borrows the shape, which therefore has
    // to live until contactTest returns.
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(pose);
    std::vector<Collider*> out;
    OverlapCallback cb(w, query, mask, triggers, out);
    w.bullet().contactTest(&query, cb);
    return out;
}
} // namespace

bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, unsigned layerMask,
                      QueryTriggers triggers) {
    float len = glm::length(direction);
    // Written as negated comparisons so that NaN is refused along with zero lengths and negative
    // distances. On every false return `hit` keeps what the caller had in it.
    if (!(len > 1e-8f) || !(maxDistance > 0)) return false;
    PhysicsWorld& w = PhysicsWorld::get();
    w.sync();
    // The cap also turns the default infinite maxDistance into a finite end point.
    float reach = std::min(maxDistance, LongestRay);
    btVector3 from = toBt(origin), to = toBt(origin + direction / len * reach);
    RayCallback cb(w, layerMask, triggers);
    w.bullet().rayTest(from, to, cb);
    if (cb.collider < 0) return false;
    const ColliderSlot& s = w.colliderSlot(cb.collider);
    hit.collider = s.collider;
    hit.rigidbody = s.body >= 0 ? w.bodySlot(s.body).rb : nullptr;
    // The fraction is measured along from..to, whose length is reach and not the length of
    // direction. With direction (0, 0, 2) and maxDistance 50, the ray ends 50 units away, and a
    // fraction of 0.2 gives a distance of 10.
    hit.distance = cb.m_closestHitFraction * reach;
    hit.point = toVec3(from.lerp(to, cb.m_closestHitFraction));
    hit.normal = math::normalized(toVec3(cb.normal));
    return true;
}

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, unsigned layerMask, QueryTriggers triggers) {
    RaycastHit hit;
    return raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::overlapSphere(Vec3 center, float radius, unsigned layerMask, QueryTriggers triggers) {
    // A zero or negative radius becomes a tiny sphere, so the query acts almost as a point test.
    btSphereShape shape(std::max(radius, 1e-4f));
    return overlap(shape, toBt(center, Quat(1, 0, 0, 0)), layerMask, triggers);
}

std::vector<Collider*> Physics::overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, unsigned layerMask,
                                           QueryTriggers triggers) {
    // The minimum applies to each axis by itself: half extents (1, 0, 1) become (1, 0.0001, 1), a
    // thin plate.
    btBoxShape shape(toBt(glm::max(halfExtents, Vec3(1e-4f))));
    return overlap(shape, toBt(center, rotation), layerMask, triggers);
}

void Physics::syncTransforms() {
    PhysicsWorld::get().sync();
}

void Physics::optimizeBroadphase() {
    PhysicsWorld::get().optimizeBroadphase();
}

const PhysicsStepStats& Physics::lastStepStats() {
    return PhysicsWorld::get().stats();
}

} // namespace spin
