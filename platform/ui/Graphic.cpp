/*
 * Registers the enabled graphic with its RectTransform, and works out its draw colour and clip
 * rectangle from its tint source and the objects above it.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace spin {

RectTransform& Graphic::rectTransform() const {
    return RectTransform::of(gameObject());
}

Canvas* Graphic::canvas() const {
    return rectTransform().canvas();
}

void Graphic::onEnable() {
    rectTransform().graphic_ = this;
}

void Graphic::onDisable() {
    // Clears the link only while it still points here, so another graphic that has taken it over
    // stays registered.
    if (auto* rt = gameObject().getComponent<RectTransform>(); rt && rt->graphic_ == this) rt->graphic_ = nullptr;
}

float Graphic::inheritedAlpha() const {
    return CanvasGroup::effectAt(transform()).alpha;
}

Color Graphic::finalColor() const {
    Color c = color;
    if (Selectable* s = tintSource_.get()) c = multiply(c, s->tint());
    c.a *= inheritedAlpha();
    return c;
}

bool Graphic::clipRect(Rect& out) const {
    bool any = false;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        auto* rt = t->gameObject().getComponent<RectTransform>();
        if (!rt || !rt->mask()) continue;
        Rect r = rt->worldBounds();
        // Masks narrow each other: x spans 0 to 100 and 50 to 150 leave 50 to 100. Without a mask,
        // out is left untouched.
        out = any ? out.intersect(r) : r;
        any = true;
    }
    return any;
}

} // namespace spin
