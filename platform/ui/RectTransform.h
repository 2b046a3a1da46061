#pragma once
// The rectangle of an interface element, placed inside its parent's rectangle.
//
// Anchors (min and max, fractions of the parent's rectangle) fix a reference
// area in the parent; the pivot (fractions of the own rectangle) is the point
// that sits at the anchored position and about which the element rotates and
// scales. Size = parent size x (anchorMax - anchorMin) + sizeDelta.
//
// The object's Transform stays the one truth for rotation and scale and for
// the placed local position: every setter here writes the local position at
// once, and the layout pass moves the element again when its parent's
// rectangle changed (a window resize). Code that moves the Transform directly
// (tweens, effects) is seen at the next read or layout, and its new position
// becomes the anchored position. An element with no rectangle above it is a
// root: its position is left alone (a screen canvas places itself on the screen).
//
// The rectangle is cached. The changes that can alter it (size, anchors, pivot,
// a new parent, a rectangle added or removed above) mark it and every
// rectangle below it dirty, and queue the element for the layout pass, which
// then places only the queued subtrees. A clean element answers rect() from
// its cache, without looking at its ancestors.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/ui/Rect.h"

namespace spin {

class Canvas;
class CanvasGroup;
class Graphic;
class GridLayout;
class RectMask;
class Selectable;

class RectTransform : public Component {
public:
    RectTransform();
    // A new interface element under `parent` (any transform, or the root).
    static RectTransform* create(std::string name, Transform* parent = nullptr);
    static RectTransform* create(std::string name, RectTransform* parent);
    // The rectangle of `go`, added when it has none.
    static RectTransform& of(GameObject& go);

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMin(Vec2 a);
    void setAnchorMax(Vec2 a);
    void setAnchors(Vec2 min, Vec2 max);
    // Anchors at the parent's corners: the element stretches with its parent.
    void stretch();
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 p);
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 d);
    // Position of the pivot relative to the anchors' reference point.
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);

    // The rectangle in its own space, relative to the pivot.
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    // Sets sizeDelta so that the size, with the current parent, comes out as given.
    void setSize(Vec2 size);
    void setWidth(float w);
    void setHeight(float h);

    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    // Under a screen canvas world space is screen pixels.
    void worldCorners(Vec3 (&out)[4]) const;
    // Axis-aligned bounds of the corners in x and y.
    Rect worldBounds() const;
    // The centre of the rectangle in world space (screen pixels under a screen canvas).
    Vec2 worldCenter() const;
    // Converts a point of the screen plane (world x, y) to this rectangle's space;
    // false when the element is squashed to nothing.
    bool screenToLocal(Vec2 screen, Vec2& local) const;
    bool containsScreenPoint(Vec2 screen) const;

    // The rectangle of the parent object, if it has one.
    RectTransform* parentRect() const;
    // The nearest canvas at or above this element, and the top-most one.
    Canvas* canvas() const;
    Canvas* rootCanvas() const;

    // Places the element again from its anchors and its parent's current rectangle.
    void place() const;
    // The same, with the parent's rectangle already known (the layout pass).
    void place(const Rect& parentRect) const { placeIn(&parentRect); }

    void awake() override { place(); }
    // Coming back into the active tree: its subtree may have missed layouts while it was away.
    void onEnable() override { queueLayout(); }
    void onParentChanged() override;
    ~RectTransform() override;

    // Places the queued subtrees again (the layout pass; inactive subtrees wait for their activation).
    static void flushLayouts();
    // Places every active element below `root` again from its parent's rectangle.
    static void layoutSubtree(const RectTransform& root);

    // Components of this object that traversals need without searching.
    Graphic* graphic() const { return graphic_; }
    CanvasGroup* group() const { return group_; }
    RectMask* mask() const { return mask_; }
    Selectable* selectable() const { return selectable_; }
    GridLayout* grid() const { return grid_; }

private:
    friend class Graphic;
    friend class CanvasGroup;
    friend class RectMask;
    friend class Selectable;
    friend class GridLayout;

    Vec2 anchorReference(const Rect& parent) const;
    bool rectValid() const;
    // This rectangle and every one below it must be computed again; queues the layout.
    void markDirty() const;
    void markBelow() const;
    void queueLayout() const;
    void absorbMoves() const;
    void placeIn(const Rect* parent) const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    mutable Vec2 anchored_{0};
    mutable Vec2 lastLocal_{0}; // local x, y as last written here, to notice outside moves

    mutable Rect rect_{};
    mutable bool rectDirty_ = true;
    mutable bool queued_ = false;
    mutable std::uint64_t rectEpoch_ = 0;   // the rectangle epoch rect_ was computed in
    mutable std::uint64_t parentEpoch_ = 0; // the one parent_ was looked up in
    mutable const Transform* parentFor_ = nullptr;
    mutable RectTransform* parent_ = nullptr;

    Graphic* graphic_ = nullptr;
    CanvasGroup* group_ = nullptr;
    RectMask* mask_ = nullptr;
    Selectable* selectable_ = nullptr;
    GridLayout* grid_ = nullptr;
};

} // namespace spin
