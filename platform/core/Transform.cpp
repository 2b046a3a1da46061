/*
 * Stores each pose as local values and works out the world pose only when it is read. A setter
 * writes the local value and calls markDirty(), which marks the whole subtree and raises its
 * versions; the next world read goes through updateWorld(), which brings the parent up to date
 * first. World setters convert their argument into the parent's space and then end the same way. A
 * tagged transform that is marked also joins one shared moved list, once until clearMoved().
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cassert>

#include "platform/core/GameObject.h"

namespace spin {

Transform::~Transform() {
    // Untagging also drops the raw pointer the moved list may still hold to this object.
    setWatchTag(-1);
}

std::vector<const Transform*>& Transform::movedTagged() {
    static std::vector<const Transform*> moved = [] {
        std::vector<const Transform*> v;
        v.reserve(1024);
        return v;
    }();
    return moved;
}

void Transform::setWatchTag(int tag) const {
    if (tag < 0 && movedQueued_) { // no dangling entry for an untagged (or dying) transform
        auto& moved = movedTagged();
        // Relies on movedQueued_ meaning that this is in the list, since erasing the end iterator
        // is undefined. Whoever empties the list must therefore call clearMoved() on each entry.
        moved.erase(std::find(moved.begin(), moved.end(), this));
        movedQueued_ = false;
    }
    watchTag_ = tag;
}

// Out of line, so that the walk down in markDirty stays small.
void Transform::queueMoved() const {
    movedQueued_ = true;
    movedTagged().push_back(this);
}

void Transform::markDirty() {
    ++version_;
    if (watchTag_ >= 0 && !movedQueued_) queueMoved();
    // Every descendant of a dirty node is dirty too, but versions must count
    // each change, so the walk always goes down.
    dirty_ = true;
    for (Transform* c : children_) c->markDirty();
}

void Transform::updateWorld() const {
    if (!dirty_) return;
    // Scale applies first, then rotation, then translation: with scale 2 and position (1,0,0), the
    // local point (1,0,0) lands on (3,0,0).
    Mat4 local =
        glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
    if (parent_) {
        world_ = parent_->localToWorld() * local;
        // Rotation is combined from quaternions rather than taken out of the matrix, so scale
        // never mixes into it; normalizing stops rounding errors from building up down the chain.
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    worldPosition_ = Vec3(world_[3]);
    dirty_ = false;
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markDirty();
}
void Transform::setLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    markDirty();
}
void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    markDirty();
}
Vec3 Transform::localEulerAngles() const {
    return math::eulerAngles(localRotation_);
}
void Transform::setLocalEulerAngles(Vec3 d) {
    setLocalRotation(math::euler(d));
}

Vec3 Transform::position() const {
    updateWorld();
    return worldPosition_;
}
Quat Transform::rotation() const {
    updateWorld();
    return worldRotation_;
}
const Mat4& Transform::localToWorld() const {
    updateWorld();
    return world_;
}
Mat4 Transform::worldToLocal() const {
    return glm::inverse(localToWorld());
}

void Transform::setPosition(Vec3 p) {
    // With the parent at (10,0,0), unrotated and at scale 2, the world point (14,0,0) is stored as
    // (2,0,0). A parent with a zero scale on some axis has no inverse to convert with.
    localPosition_ = parent_ ? Vec3(parent_->worldToLocal() * Vec4(p, 1)) : p;
    markDirty();
}
void Transform::setRotation(Quat q) {
    q = glm::normalize(q);
    // World rotation is parent * local, so the local part is the parent's inverse times q.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
    markDirty();
}
void Transform::setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
}
Vec3 Transform::eulerAngles() const {
    return math::eulerAngles(rotation());
}
void Transform::setEulerAngles(Vec3 d) {
    setRotation(math::euler(d));
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // Multiplies axis by axis up to the root: 2 under a parent of 3 gives 6.
    for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

Vec3 Transform::transformPoint(Vec3 p) const {
    return Vec3(localToWorld() * Vec4(p, 1));
}
Vec3 Transform::inverseTransformPoint(Vec3 p) const {
    return Vec3(worldToLocal() * Vec4(p, 1));
}
Vec3 Transform::inverseTransformDirection(Vec3 d) const {
    return glm::inverse(rotation()) * d;
}

void Transform::rotate(Vec3 e, Space space) {
    rotateBy(math::euler(e), space);
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
    rotateBy(math::angleAxis(degrees, axis), space);
}

void Transform::rotateBy(Quat q, Space space) {
    // A quaternion product applies its right factor first, so q on the right turns about the
    // object's own axes and q on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = math::angleAxis(degrees, axis);
    // Swings the offset from the point, then turns the object by the same amount: 180 degrees
    // about Y around (1,0,0) takes (3,0,0) to (-1,0,0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::translate(Vec3 d, Space space) {
    if (space == Space::Self)
        setPosition(position() + rotation() * d);
    else
        setPosition(position() + d);
}

void Transform::lookAt(Vec3 target, Vec3 up) {
    Vec3 f = target - position();
    // A target at this very position gives no direction to face, so the rotation stays as it is.
    if (glm::length(f) < 1e-7f) return;
    setRotation(math::lookRotation(f, up));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::child(int i) const {
    assert(i >= 0 && i < childCount());
    return children_[static_cast<std::size_t>(i)];
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::setParent(Transform* p, bool keepWorld) {
    if (p == parent_) return;
    // Callers must keep to this, as a cycle would make the upward walks in root() and lossyScale()
    // endless.
    assert(!(p && p->isChildOf(*this)) && "a transform cannot become its own descendant");
    // Read before parent_ changes, because all three are worked out through the old parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    GameObject& go = gameObject();
    go.detachFromParentList();
    parent_ = p;
    ++hierarchyVersion_;
    go.attachToParentList();
    if (keepWorld) {
        if (p) {
            localPosition_ = Vec3(p->worldToLocal() * Vec4(wp, 1));
            localRotation_ = glm::normalize(glm::inverse(p->rotation()) * wr);
            Vec3 ps = p->lossyScale();
            // A world scale of 6 under a parent scale of 3 becomes 2. An axis the parent scales to
            // zero gets 0 instead of a division by zero.
            localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // Needed without keepWorld too: the local values stay, but they now mean another world pose.
    markDirty();
    for (const auto& c : go.components()) c->onParentChanged();
    go.refreshActiveInHierarchy();
}

// Takes one name per pass: "a/b" finds a, cuts the path to "b", finds b and stops. Among children
// of the same name the first wins and there is no going back, so if the first a has no b the
// result is null even when a second a has one. An empty path gives null.
Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject().name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return t == this ? nullptr : const_cast<Transform*>(t);
}

int Transform::siblingIndex() const {
    if (!parent_) return gameObject().rootIndex();
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the removal, when the list is one shorter: setAsLastSibling() on one of three
    // children passes 3, which becomes 2, the end of the remaining two.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::setAsLastSibling() {
    if (parent_) setSiblingIndex(parent_->childCount());
}

// Each setParent() call takes the child out of children_, which is what ends the loop; world poses
// are kept.
void Transform::detachChildren() {
    while (!children_.empty()) children_.back()->setParent(nullptr, true);
}

} // namespace spin
