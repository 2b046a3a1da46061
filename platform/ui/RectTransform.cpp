/*
 * Computes interface rectangles lazily and writes the resulting positions into the Transforms. A
 * change marks the cached rectangles below it dirty and queues the element; rect() recomputes on
 * demand, asking the parent first, and flushLayouts() later places each queued subtree. Two things
 * are shared by all elements: an epoch counter that invalidates every cache at once, and the list
 * of queued elements. Setters first absorb a position written from outside, then change their
 * value, then place the element.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Statics.h"
#include "platform/ui/Canvas.h"

namespace spin {
namespace {
// Bumped whenever a rectangle appears or goes away: a cached parent lookup,
// and every rectangle computed before, may then be out of date.
std::uint64_t rectEpoch = 1;

// Elements whose subtree the next layout pass places again.
std::vector<const RectTransform*>& pendingLayouts() {
    static std::vector<const RectTransform*> v = [] {
        std::vector<const RectTransform*> r;
        r.reserve(256);
        return r;
    }();
    return v;
}
} // namespace

RectTransform::RectTransform() {
    // A rectangle added to an existing object can become the parent of rectangles already cached
    // below it, so all caches expire.
    ++rectEpoch;
}

RectTransform::~RectTransform() {
    ++rectEpoch;
    // The list holds plain pointers, so a queued element must leave it before its memory goes.
    if (queued_) std::erase(pendingLayouts(), this);
}

void RectTransform::onParentChanged() {
    parentFor_ = nullptr; // looked up again at the next read
    parentEpoch_ = 0;
    markDirty();
    queueLayout(); // its position follows the new parent even when its size does not change
}

bool RectTransform::rectValid() const {
    return !rectDirty_ && rectEpoch_ == rectEpoch;
}

void RectTransform::markDirty() const {
    if (!rectValid()) return queueLayout(); // everything below is already out of date
    rectDirty_ = true;
    markBelow();
    queueLayout();
}

void RectTransform::markBelow() const {
    for (Transform* c : transform().children()) {
        auto* child = c->gameObject().getComponent<RectTransform>();
        // Computing a rectangle computes its parent's first, so below an invalid one nothing is
        // valid and the walk can stop there.
        if (!child || !child->rectValid()) continue;
        child->rectDirty_ = true;
        child->markBelow();
    }
}

void RectTransform::queueLayout() const {
    // The flag keeps an element from entering the list twice.
    if (queued_) return;
    queued_ = true;
    pendingLayouts().push_back(this);
}

void RectTransform::layoutSubtree(const RectTransform& root) {
    const Rect r = root.rect();
    for (Transform* c : root.transform().children()) {
        GameObject& g = c->gameObject();
        if (!g.activeInHierarchy()) continue; // placed when it comes back (onEnable)
        auto* child = g.getComponent<RectTransform>();
        if (!child) continue;   // an object without a rectangle ends the interface tree here
        // Its entry may remain in the list; flushLayouts() skips it because the flag is down.
        child->queued_ = false; // covered by this walk
        child->placeIn(&r);
        layoutSubtree(*child);
    }
}

void RectTransform::flushLayouts() {
    static const bool registered = [] {
        Statics::registerReset([] {
            // The flags go down with the list; an element left flagged but unlisted would never be
            // queued again.
            for (const RectTransform* rt : pendingLayouts()) rt->queued_ = false;
            pendingLayouts().clear();
        });
        return true;
    }();
    (void)registered;
    auto& pending = pendingLayouts();
    // Placing never queues more, so the list is walked as it stands.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const RectTransform* rt = pending[i];
        // Already placed in this pass, as part of the subtree of an element handled earlier.
        if (!rt->queued_) continue;
        rt->queued_ = false;
        // Inactive elements are dropped from the queue, not kept; onEnable() queues them again.
        if (!rt->gameObject().activeInHierarchy() || rt->isDestroying()) continue;
        rt->place();
        layoutSubtree(*rt);
    }
    pending.clear();
}

RectTransform* RectTransform::create(std::string name, Transform* parent) {
    return GameObject::create(std::move(name), parent)->addComponent<RectTransform>();
}

RectTransform* RectTransform::create(std::string name, RectTransform* parent) {
    return create(std::move(name), parent ? &parent->transform() : nullptr);
}

RectTransform& RectTransform::of(GameObject& go) {
    if (auto* rt = go.getComponent<RectTransform>()) return *rt;
    return *go.addComponent<RectTransform>();
}

void RectTransform::setAnchorMin(Vec2 a) {
    // An outside move has to be measured against the old anchors, so it is absorbed before they
    // change. The other setters keep the same order.
    absorbMoves();
    if (anchorMin_ != a) {
        anchorMin_ = a;
        markDirty();
    }
    place();
}

void RectTransform::setAnchorMax(Vec2 a) {
    absorbMoves();
    if (anchorMax_ != a) {
        anchorMax_ = a;
        markDirty();
    }
    place();
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    absorbMoves();
    if (anchorMin_ != min || anchorMax_ != max) {
        anchorMin_ = min;
        anchorMax_ = max;
        markDirty();
    }
    place();
}

void RectTransform::stretch() {
    setAnchors({0, 0}, {1, 1});
    setSizeDelta({0, 0});
    setAnchoredPosition({0, 0});
}

void RectTransform::setPivot(Vec2 p) {
    absorbMoves();
    if (pivot_ != p) {
        pivot_ = p;
        markDirty();
    }
    place();
}

void RectTransform::setSizeDelta(Vec2 d) {
    absorbMoves();
    if (sizeDelta_ != d) {
        sizeDelta_ = d;
        markDirty();
    }
    place();
}

Vec2 RectTransform::anchoredPosition() const {
    absorbMoves();
    return anchored_;
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    absorbMoves(); // keeps lastLocal_ current, so this write is not taken for an outside move
    // No markDirty() here: the rectangle is relative to the pivot, so moving the element changes
    // neither it nor those below.
    anchored_ = p;
    place();
}

RectTransform* RectTransform::parentRect() const {
    const Transform* p = transform().parent();
    // The cached parent holds only for the same parent Transform and the same epoch, since a
    // rectangle may have been added to or removed from that parent. A null result is cached too.
    if (p != parentFor_ || parentEpoch_ != rectEpoch) {
        parent_ = p ? p->gameObject().getComponent<RectTransform>() : nullptr;
        parentFor_ = p;
        parentEpoch_ = rectEpoch;
    }
    return parent_;
}

Rect RectTransform::rect() const {
    if (rectValid()) return rect_;
    Vec2 size = sizeDelta_;
    // With a parent 800 wide, anchors at 0.25 and 0.75 and a sizeDelta of 20, the width is 800 x
    // 0.5 + 20 = 420; a pivot of 0.5 then puts x at -210.
    if (RectTransform* p = parentRect()) size += p->rect().size() * (anchorMax_ - anchorMin_);
    rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    rectDirty_ = false;
    rectEpoch_ = rectEpoch;
    return rect_;
}

void RectTransform::setSize(Vec2 size) {
    Vec2 parentSize{0};
    if (RectTransform* p = parentRect()) parentSize = p->rect().size();
    // The inverse of the size formula in rect(): a width of 300 under an 800 wide parent with
    // anchors 0 and 1 needs a sizeDelta of -500.
    setSizeDelta(size - parentSize * (anchorMax_ - anchorMin_));
}

void RectTransform::setWidth(float w) {
    setSize({w, rect().height});
}
void RectTransform::setHeight(float h) {
    setSize({rect().width, h});
}

Vec2 RectTransform::anchorReference(const Rect& parent) const {
    // The pivot picks the point between the anchors: for anchors 0 and 1 and pivot 0.5 in a parent
    // running from -400 to 400, the reference is 0.
    Vec2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parent.min() + parent.size() * a;
}

// A local position that differs from the one last written here was set from
// outside; it becomes the anchored position, against the current anchors.
void RectTransform::absorbMoves() const {
    Vec3 local = transform().localPosition();
    if (local.x == lastLocal_.x && local.y == lastLocal_.y) return;
    RectTransform* p = parentRect();
    // Without a parent rectangle the local position itself is the anchored position.
    anchored_ = Vec2(local) - (p ? anchorReference(p->rect()) : Vec2(0));
    lastLocal_ = Vec2(local);
}

void RectTransform::place() const {
    RectTransform* p = parentRect();
    if (!p) return;
    Rect pr = p->rect();
    placeIn(&pr);
}

void RectTransform::placeIn(const Rect* parent) const {
    if (!parent) return;
    // Must come before the target is computed, or a move made directly on the Transform would be
    // overwritten.
    absorbMoves();
    Vec2 want = anchorReference(*parent) + anchored_;
    Vec3 local = transform().localPosition();
    // Written only when x or y differs, and z is kept as it stands.
    if (local.x != want.x || local.y != want.y) transform().setLocalPosition({want.x, want.y, local.z});
    lastLocal_ = want;
}

void RectTransform::worldCorners(Vec3 (&out)[4]) const {
    Rect r = rect();
    const Mat4& m = transform().localToWorld();
    out[0] = Vec3(m * Vec4(r.x, r.y, 0, 1));
    out[1] = Vec3(m * Vec4(r.x, r.y + r.height, 0, 1));
    out[2] = Vec3(m * Vec4(r.x + r.width, r.y + r.height, 0, 1));
    out[3] = Vec3(m * Vec4(r.x + r.width, r.y, 0, 1));
}

Rect RectTransform::worldBounds() const {
    Vec3 c[4];
    worldCorners(c);
    Vec2 lo(c[0]), hi(c[0]);
    for (const Vec3& p : c) {
        lo = glm::min(lo, Vec2(p));
        hi = glm::max(hi, Vec2(p));
    }
    return Rect::fromMinMax(lo, hi);
}

Vec2 RectTransform::worldCenter() const {
    Vec2 c = rect().center();
    // This is the middle of the rectangle, which differs from the Transform's position when the
    // pivot is off centre.
    return Vec2(transform().localToWorld() * Vec4(c.x, c.y, 0, 1));
}

bool RectTransform::screenToLocal(Vec2 screen, Vec2& local) const {
    // The element's plane seen straight along z: invert the x, y part of its matrix.
    const Mat4& m = transform().localToWorld();
    // glm matrices are indexed by column, then row, so b is the x part of the second column.
    float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    float det = a * d - b * c;
    // Scaled to nothing or turned edge-on, the element has no inverse; `local` is then left
    // untouched.
    if (std::fabs(det) < 1e-12f) return false;
    Vec2 q = screen - Vec2(m[3][0], m[3][1]);
    // With scale 2 and origin x at 100, screen x 140 gives q.x = 40 and det = 4, so local x is 2 x
    // 40 / 4 = 20.
    local = {(d * q.x - b * q.y) / det, (a * q.y - c * q.x) / det};
    return true;
}

bool RectTransform::containsScreenPoint(Vec2 screen) const {
    Vec2 local;
    return screenToLocal(screen, local) && rect().contains(local);
}

Canvas* RectTransform::canvas() const {
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<Canvas>()) return c;
    return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    // Overwritten at each canvas on the way up, so the last one found is the top-most.
    Canvas* found = nullptr;
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<Canvas>()) found = c;
    return found;
}

} // namespace spin
