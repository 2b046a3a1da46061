/*
 * Fades whichever raw image, image or text sits on the object from transparent towards opaque:
 * start() finds them and zeroes their alpha, then update() adds the frame's share of the duration.
 */
#include "ui/UIFadeIn.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace spin {

void UIFadeIn::start() {
    // update() divides by the duration, so zero has to be replaced before the first frame.
    if (duration == 0) duration = 1;
    rwImg = gameObject().getComponent<RawImage>();
    img = gameObject().getComponent<Image>();
    txt = gameObject().getComponent<Text>();
    if (rwImg) rwImg->color.a = 0;
    if (img) img->color.a = 0;
    if (txt) txt->color.a = 0;
}

// The alpha keeps growing past 1 on purpose; colours are clamped when drawn.
void UIFadeIn::update() {
    const float step = Time::deltaTime / duration;
    if (rwImg) rwImg->color.a += step;
    if (img) img->color.a += step;
    if (txt) {
        txt->color.a += step;
        Vec3 p = transform().position();
        transform().setPosition({p.x, p.y + 1, 0});
    }
    if (shouldRotate) transform().rotate(Vec3(0, 0, 10));
    // The growth compounds: two frames give 1.0609 times the starting scale.
    if (shouldScale) transform().setLocalScale(transform().localScale() * 1.03f);
}

} // namespace spin
