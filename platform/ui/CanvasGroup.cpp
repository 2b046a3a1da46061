/*
 * Each enabled group registers itself on its object's RectTransform, and effectAt() finds groups
 * through that link while walking up the parents.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace spin {

void CanvasGroup::onEnable() {
    RectTransform::of(gameObject()).group_ = this;
}

void CanvasGroup::onDisable() {
    // Clears the link only while it still names this group, so another group registered on the
    // same object since then stays in force.
    if (auto* rt = gameObject().getComponent<RectTransform>(); rt && rt->group_ == this) rt->group_ = nullptr;
}

CanvasGroup::Effect CanvasGroup::combine(Effect above) const {
    if (ignoreParentGroups) return {alpha, interactable, blocksRaycasts};
    return {above.alpha * alpha, above.interactable && interactable, above.blocksRaycasts && blocksRaycasts};
}

CanvasGroup::Effect CanvasGroup::effectAt(const Transform& t) {
    // Walk up collecting groups nearest-first, stopping at one that ignores its parents;
    // then fold them from the top down.
    Effect e;
    const CanvasGroup* chain[64];
    int n = 0;
    for (const Transform* p = &t; p && n < 64; p = p->parent()) {
        auto* rt = p->gameObject().getComponent<RectTransform>();
        if (!rt || !rt->group()) continue;
        chain[n++] = rt->group();
        if (rt->group()->ignoreParentGroups) break;
    }
    // The last entry is the top-most group, so folding runs backwards: two nested groups of alpha
    // 0.5 give 0.25.
    for (int i = n - 1; i >= 0; --i) e = chain[i]->combine(e);
    return e;
}

} // namespace spin
