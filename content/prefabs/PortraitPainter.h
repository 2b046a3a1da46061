#pragma once
// Paints a top's portrait from its own model: the meshes under a model are
// drawn in software (a depth buffer, one light, flat triangles) into a square
// picture the interface shows. It needs no GPU, so portraits exist in
// headless runs and tests too. A top's model into 128 x 128 pixels costs
// about 1.3 ms (bench_roster), once per top per process.
#include "platform/math/Math.h"
#include "platform/ui/UiTexture.h"

namespace spin {

class GameObject;

namespace content {

struct PortraitStyle {
    int size = 128;                             // width and height in pixels
    Color backdropInner{0.35f, 0.25f, 0.6f, 1}; // the glow behind the model
    Color backdropOuter{0.12f, 0.08f, 0.25f, 1};
    float yawDegrees = 30;   // a three-quarter view
    float pitchDegrees = 18; // seen a little from above
    // Not clear: a silhouette instead, the whole model in this flat colour on
    // a transparent picture (a top not yet won).
    Color silhouette = Color::clear();
};

// A portrait of every mesh under `model` (inactive parts included).
TextureHandle paintPortrait(GameObject& model, const PortraitStyle& style = {});

} // namespace content
} // namespace spin
