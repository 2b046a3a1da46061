#pragma once
// A sprite or a plain colour filling the element's rectangle. A Filled image
// shows only the part given by its fill amount (0..1, clamped), growing from
// its fill origin; hit testing still uses the whole rectangle.
#include "platform/math/Math.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiTexture.h"

namespace spin {

enum class ImageType { Simple, Filled };
enum class FillOrigin { Left, Right };

// Four corners in world space (lower-left, upper-left, upper-right, lower-right) with texture coordinates.
struct UiQuad {
    Vec3 corners[4];
    Vec2 uv[4];
};

class Image : public Graphic {
public:
    SpriteHandle sprite; // none: a plain colour
    ImageType type = ImageType::Simple;
    FillOrigin fillOrigin = FillOrigin::Left;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f);
    // The part of the rectangle that is drawn, after the fill.
    UiQuad quad() const;

private:
    float fillAmount_ = 1;
};

// The part of `rt`'s rectangle between horizontal fractions `from` and `to`, in world
// space, with texture coordinates taken from the same fractions of `uv` (u0, v0, u1, v1).
UiQuad makeQuad(const RectTransform& rt, float from, float to, Vec4 uv);

} // namespace spin
