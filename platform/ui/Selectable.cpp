/*
 * Tracks pointer state for a control and turns it into a tint. The control and its graphic are
 * linked both ways through tintSource_, and while enabled the control is also registered on its
 * RectTransform.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace spin {

void Selectable::setTargetGraphic(Graphic* g) {
    // The old graphic's link is cleared only if it still names this control; another one may have
    // claimed the graphic since.
    if (Graphic* old = target_.get(); old && old->tintSource_.get() == this) old->tintSource_.reset();
    target_ = g;
    if (g) g->tintSource_ = this;
}

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::effectAt(transform()).interactable;
}

Color Selectable::tint() const {
    // The order sets the precedence: disabled wins over pressed, and pressed over hovered.
    Color c = !isInteractable() ? colors.disabled
              : pressed_        ? colors.pressed
              : hovered_        ? colors.highlighted
                                : colors.normal;
    return c * colors.multiplier;
}

void Selectable::awake() {
    // A target set before awake is kept; otherwise the rectangle's graphic is tried first, then a
    // Graphic component.
    if (!target_)
        if (auto* rt = gameObject().getComponent<RectTransform>(); rt && rt->graphic()) setTargetGraphic(rt->graphic());
    if (!target_)
        if (auto* g = gameObject().getComponent<Graphic>()) setTargetGraphic(g);
}

void Selectable::onEnable() {
    RectTransform::of(gameObject()).selectable_ = this;
}

void Selectable::onDisable() {
    // Cleared so that a control disabled in mid-press doesn't come back looking pressed or
    // hovered.
    pressed_ = hovered_ = false;
    if (auto* rt = gameObject().getComponent<RectTransform>(); rt && rt->selectable_ == this) rt->selectable_ = nullptr;
}

void Selectable::onPointerDown(const PointerEvent&) {
    pressed_ = true;
}
void Selectable::onPointerUp(const PointerEvent&) {
    pressed_ = false;
}
void Selectable::onPointerEnter(const PointerEvent&) {
    hovered_ = true;
}
void Selectable::onPointerExit(const PointerEvent&) {
    hovered_ = false;
}

} // namespace spin
