#pragma once
// Position, rotation and scale of a scene object within its parent. World
// values are cached and recomputed on read after a change anywhere above.
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace spin {

class GameObject;

enum class Space { World, Self };

class Transform : public Object {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    ~Transform() override;

    GameObject& gameObject() const { return *owner_; }

    // Local values (relative to the parent).
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(Vec3 degrees);

    // World values.
    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 degrees);
    // Scale in world space, ignoring rotation skew.
    Vec3 lossyScale() const;
    void setPositionAndRotation(Vec3 p, Quat q);

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 transformPoint(Vec3 p) const;
    Vec3 inverseTransformPoint(Vec3 p) const;
    Vec3 transformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(Vec3 d) const;

    // Rotates by Euler angles (degrees), in local space by default.
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void rotate(Vec3 axis, float degrees, Space space = Space::Self);
    // Applies q after the current rotation (Self) or before it (World).
    void rotateBy(Quat q, Space space = Space::Self);
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    // Moves by `delta`, in local axes by default.
    void translate(Vec3 delta, Space space = Space::Self);
    // Turns forward toward `target`.
    void lookAt(Vec3 target, Vec3 worldUp = Vec3(0, 1, 0));
    void lookAt(const Transform& target, Vec3 worldUp = Vec3(0, 1, 0)) { lookAt(target.position(), worldUp); }

    Transform* parent() const { return parent_; }
    Transform* root();
    // Re-parents; with keepWorld the world pose stays, otherwise the local one.
    void setParent(Transform* parent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int i) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Direct child by name, or a path "a/b/c" of children.
    Transform* find(std::string_view path) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    bool isChildOf(const Transform& other) const;
    void detachChildren();

    // Counts every change of the world pose of this transform (through itself or
    // an ancestor); physics compares it to know what code moved.
    std::uint64_t poseVersion() const { return version_; }

    // Physics tags the transforms its colliders sit on (-1: untagged). A pose
    // change of a tagged transform puts it on the moved list, once until the
    // list is taken, so physics visits what moved instead of every collider.
    int watchTag() const { return watchTag_; }
    void setWatchTag(int tag) const;
    static std::vector<const Transform*>& movedTagged();
    // Takes a transform off the moved list's bookkeeping once the list was read.
    void clearMoved() const { movedQueued_ = false; }
    // Counts every change of parent anywhere: what was worked out from an
    // object's ancestors (the body a collider belongs to) holds while it stands.
    static std::uint64_t hierarchyVersion() { return hierarchyVersion_; }

private:
    friend class GameObject;
    friend class World;
    void markDirty();
    [[gnu::noinline]] void queueMoved() const;
    void updateWorld() const;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};

    mutable bool dirty_ = true;
    mutable Mat4 world_{1};
    mutable Vec3 worldPosition_{0};
    mutable Quat worldRotation_{1, 0, 0, 0};
    std::uint64_t version_ = 0;
    mutable int watchTag_ = -1;
    mutable bool movedQueued_ = false;
    static inline std::uint64_t hierarchyVersion_ = 0;
};

} // namespace spin
