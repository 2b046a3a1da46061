#pragma once
// An axis-aligned box in world space, as colliders report their extent.
#include "platform/math/Math.h"

namespace spin {

struct Bounds {
    Vec3 center{0};
    Vec3 extents{0}; // half the size on each axis

    // Box spanning min..max.
    static Bounds fromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    // True when p is inside or on the surface.
    bool contains(Vec3 p) const {
        Vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    // True when the two boxes overlap or touch.
    bool intersects(const Bounds& o) const {
        Vec3 d = glm::abs(o.center - center);
        Vec3 e = o.extents + extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
};

} // namespace spin
