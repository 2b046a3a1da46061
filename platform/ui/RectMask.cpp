/*
 * Records the mask in its element's RectTransform while enabled; disabling clears the entry only
 * if it is still this mask.
 */
#include "platform/ui/RectMask.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace spin {

void RectMask::onEnable() {
    RectTransform::of(gameObject()).mask_ = this;
}

void RectMask::onDisable() {
    if (auto* rt = gameObject().getComponent<RectTransform>(); rt && rt->mask_ == this) rt->mask_ = nullptr;
}

} // namespace spin
