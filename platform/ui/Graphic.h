#pragma once
// Base of everything an interface element draws (image, raw image, text).
// One graphic per object. Its final colour is its own colour, times the tint
// of the button or toggle that uses it as target, with the alpha of the canvas
// groups above it multiplied in. With raycastTarget it catches the pointer.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/ui/Rect.h"

namespace spin {

class Canvas;
class RectTransform;
class Selectable;

// Channel-wise product of two colours.
inline Color multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform& rectTransform() const;
    Canvas* canvas() const;
    // Product of the alphas of the canvas groups above (1 when there are none).
    float inheritedAlpha() const;
    // The colour to draw with: colour x tint, alpha x inherited alpha.
    Color finalColor() const;
    // Axis-aligned screen rectangle the graphic is clipped to by masks above it;
    // false when no mask applies.
    bool clipRect(Rect& out) const;

    void onEnable() override;
    void onDisable() override;

protected:
    Graphic() = default;

private:
    friend class Selectable;
    Ref<Selectable> tintSource_;
};

} // namespace spin
