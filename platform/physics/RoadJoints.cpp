#include "platform/physics/RoadJoints.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace spin {
namespace {
PhysicsWorld* installed = nullptr;

// Bullet rounds a box's edges by its collision margin, so a contact on an edge
// lies up to one margin inside the face planes it joins.
constexpr float SearchGap = 0.05f; // boxes closer than this count as touching
constexpr float OnFace = 0.02f;    // beyond the margin: a contact point this close to a face plane lies on it
constexpr float Probe = 0.05f;     // beyond the margin: how far past a face to look for a neighbour
constexpr float Inside = 0.01f;    // tolerance of the inside test

btVector3 halfExtents(const btCollisionObject& o) {
    return static_cast<const btBoxShape*>(o.getCollisionShape())->getHalfExtentsWithMargin();
}

void updateFlag(ColliderSlot& s) {
    if (!s.object) return;
    int flags = s.object->getCollisionFlags();
    if (s.neighbours.empty())
        flags &= ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    else
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    s.object->setCollisionFlags(flags);
}

bool isStaticSolidBox(const ColliderSlot& s) {
    return s.collider && s.attached && s.road && !s.trigger && s.body < 0;
}

// True when world point q lies inside (or on) one of the box's neighbours.
bool covered(PhysicsWorld& world, const ColliderSlot& box, const btVector3& q) {
    for (int n : box.neighbours) {
        const btCollisionObject& o = *world.colliderSlot(n).object;
        btVector3 local = o.getWorldTransform().invXform(q);
        const btVector3 h = halfExtents(o);
        if (std::fabs(local.x()) <= h.x() + Inside && std::fabs(local.y()) <= h.y() + Inside &&
            std::fabs(local.z()) <= h.z() + Inside)
            return true;
    }
    return false;
}

// `outward` is the contact normal pointing out of the box, `p` the contact point on it.
bool smoothNormal(PhysicsWorld& world, const btCollisionObject& box, const btVector3& p, btVector3& outward) {
    const ColliderSlot& slot = world.colliderSlot(box.getUserIndex());
    const btTransform& tr = box.getWorldTransform();
    const btMatrix3x3& basis = tr.getBasis();
    const btVector3 h = halfExtents(box);
    const float margin = box.getCollisionShape()->getMargin();
    btVector3 n = basis.transpose() * outward;
    // Most contacts (anything resting on a face) already push straight out of a face.
    const btVector3 along = n.absolute();
    if (along[along.maxAxis()] > 1.0f - 1e-5f) return false;
    btVector3 lp = tr.invXform(p);
    bool changed = false;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            if (n[axis] * side <= 1e-4f) continue;
            if (std::fabs(lp[axis] - side * h[axis]) > margin + OnFace) continue;
            btVector3 face = basis.getColumn(axis) * side;
            if (!covered(world, slot, p + face * (margin + Probe))) continue;
            n[axis] = 0;
            changed = true;
        }
    if (!changed || n.length2() < 1e-6f) return false; // every direction covered: keep Bullet's
    outward = basis * n.normalized();
    return true;
}

// Rewrites a contact on a joint box: the smoothed normal, the other shape's
// deepest point along it (a rolling sphere touched the rounded edge ahead of its
// centre; left there, its spin would drive that point into the surface) and the
// distance measured along the new normal.
void rewrite(btManifoldPoint& cp, const btCollisionObject& box, bool boxIsB, const btCollisionObjectWrapper& other) {
    btVector3 n = boxIsB ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB; // out of the box
    btVector3 pBox = boxIsB ? cp.m_positionWorldOnB : cp.m_positionWorldOnA;
    btVector3 pOther = boxIsB ? cp.m_positionWorldOnA : cp.m_positionWorldOnB;
    if (!smoothNormal(*installed, box, pBox, n)) return;
    if (other.getCollisionShape()->isConvex()) {
        auto* shape = static_cast<const btConvexShape*>(other.getCollisionShape());
        const btTransform& t = other.getWorldTransform();
        btVector3 deepest = t(shape->localGetSupportingVertex(t.getBasis().transpose() * -n));
        if ((pOther - deepest).dot(n) > 1e-4f) pOther = deepest; // flat faces keep their own point
    }
    btScalar distance = (pOther - pBox).dot(n);
    pBox = pOther - n * distance;
    const btCollisionObject* o0 = boxIsB ? other.getCollisionObject() : &box;
    const btCollisionObject* o1 = boxIsB ? &box : other.getCollisionObject();
    cp.m_normalWorldOnB = boxIsB ? n : -n; // Bullet's normal points from object 1 toward object 0
    cp.m_positionWorldOnA = boxIsB ? pOther : pBox;
    cp.m_positionWorldOnB = boxIsB ? pBox : pOther;
    cp.m_localPointA = o0->getWorldTransform().invXform(cp.m_positionWorldOnA);
    cp.m_localPointB = o1->getWorldTransform().invXform(cp.m_positionWorldOnB);
    cp.m_distance1 = distance;
}

bool onContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                    const btCollisionObjectWrapper* w1, int, int) {
    if (!installed || !Physics::smoothJoints) return true;
    auto jointBox = [](const btCollisionObject* o) {
        return (o->getCollisionFlags() & btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK) &&
               o->getUserIndex2() == ProxyCollider;
    };
    if (jointBox(w1->getCollisionObject()))
        rewrite(cp, *w1->getCollisionObject(), true, *w0);
    else if (jointBox(w0->getCollisionObject()))
        rewrite(cp, *w0->getCollisionObject(), false, *w1);
    return true;
}

struct Candidates : btBroadphaseAabbCallback {
    std::vector<int>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex2() == ProxyCollider) out->push_back(o->getUserIndex());
        return true;
    }
};

std::vector<int>& scratch() {
    static std::vector<int> s = [] {
        std::vector<int> v;
        v.reserve(64);
        return v;
    }();
    return s;
}
} // namespace

void RoadJoints::install(PhysicsWorld& world) {
    installed = &world;
    gContactAddedCallback = onContactAdded;
}

void RoadJoints::link(PhysicsWorld& world, int s) {
    ColliderSlot& me = world.colliderSlot(s);
    if (!isStaticSolidBox(me)) return;
    btVector3 mn, mx;
    me.object->getCollisionShape()->getAabb(me.object->getWorldTransform(), mn, mx);
    btVector3 gap(SearchGap, SearchGap, SearchGap);
    std::vector<int>& found = scratch();
    found.clear();
    Candidates cb;
    cb.out = &found;
    world.bullet().getBroadphase()->aabbTest(mn - gap, mx + gap, cb);
    for (int other : found) {
        if (other == s) continue;
        ColliderSlot& o = world.colliderSlot(other);
        if (!isStaticSolidBox(o)) continue;
        if (std::find(me.neighbours.begin(), me.neighbours.end(), other) != me.neighbours.end()) continue;
        me.neighbours.push_back(other);
        o.neighbours.push_back(s);
        updateFlag(o);
    }
    updateFlag(me);
}

void RoadJoints::unlink(PhysicsWorld& world, int s) {
    ColliderSlot& me = world.colliderSlot(s);
    for (int other : me.neighbours) {
        ColliderSlot& o = world.colliderSlot(other);
        auto it = std::find(o.neighbours.begin(), o.neighbours.end(), s);
        if (it != o.neighbours.end()) o.neighbours.erase(it);
        updateFlag(o);
    }
    me.neighbours.clear();
    updateFlag(me);
}

} // namespace spin
