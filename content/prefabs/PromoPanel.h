#pragma once
// The cross-promotion panel's object trees: the promotion canvas with its
// three frames and the four screen anchors, one frame on its own (tests), and
// the home-screen placement that creates the canvas.
#include "platform/math/Math.h"

namespace spin {

class GameObject;
class Transform;

namespace promo {

// Size of the home-screen rectangle; every frame is laid out at this size.
constexpr Vec2 panelSize{480, 300};

// The promotion canvas: AppPromoCanvas, frames 0..2, anchors for the home,
// pause, won and lost screens.
GameObject* makeAppPromoCanvas();
// One promotion frame with its AppPromoButton (adNumber = index) under `parent`.
GameObject* makeAppPromoFrame(int index, Transform* parent);
// The home-screen placement on the home canvas `home`.
GameObject* addHomePlacement(Transform* home);

} // namespace promo
} // namespace spin
