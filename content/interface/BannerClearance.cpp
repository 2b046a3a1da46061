#include "content/interface/BannerClearance.h"

#include <algorithm>

#include "content/interface/HouseAdCards.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace spin {

void BannerClearance::lift(RectTransform* rect) {
    if (!rect) return;
    const Vec2 at = rect->anchoredPosition();
    lifted_.push_back({rect, at.y});
    if (applied_ != 0) rect->setAnchoredPosition({at.x, at.y + applied_});
}

// A banner that outlived the last scene is already up on the first frame.
void BannerClearance::start() {
    apply(std::max(0.0f, HouseAdCards::bottomBannerHeight() - spare));
}

void BannerClearance::update() {
    // Nothing moves under a finger: a press on Play that ends after the
    // banner came up must still land on Play.
    if (Input::pointerHeld() || Input::pointerUp()) return;
    const float height = std::max(0.0f, HouseAdCards::bottomBannerHeight() - spare);
    if (height != applied_) apply(height);
}

void BannerClearance::apply(float height) {
    applied_ = height;
    for (const Lifted& l : lifted_)
        if (RectTransform* r = l.rect.get()) r->setAnchoredPosition({r->anchoredPosition().x, l.restY + height});
}

} // namespace spin
