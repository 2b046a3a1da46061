#pragma once
// An axis-aligned rectangle: position of its lower-left corner and its size.
#include "platform/math/Math.h"

namespace spin {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static Rect fromMinMax(Vec2 lo, Vec2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 size() const { return {width, height}; }
    // Edges count as inside, so that a point on the border of two touching rectangles hits both.
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    // The overlap of two rectangles; empty (zero size) when they do not meet.
    Rect intersect(const Rect& o) const {
        Vec2 lo = glm::max(min(), o.min());
        Vec2 hi = glm::max(glm::min(max(), o.max()), lo);
        return fromMinMax(lo, hi);
    }
    bool operator==(const Rect&) const = default;
};

} // namespace spin
