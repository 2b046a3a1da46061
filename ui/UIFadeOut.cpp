/*
 * Lowers the alpha of the graphics found on the object and, once one counts as gone, hides or
 * destroys the object. start() caches the components and the drift speed that update() uses.
 * Nothing here restores the alpha, so whoever shows a hidden object again must reset its colours
 * first.
 */
#include "ui/UIFadeOut.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace spin {

void UIFadeOut::start() {
    if (duration == 0) duration = 1;
    rwImg = gameObject().getComponent<RawImage>();
    img = gameObject().getComponent<Image>();
    txt = gameObject().getComponent<Text>();
    outline = gameObject().getComponent<Outline>();
    // A screen 1000 high gives a drift of 2 per frame.
    speedY = static_cast<float>(Screen::height()) * 0.002f;
}

void UIFadeOut::update() {
    const float step = Time::deltaTime / duration;
    bool gone = false;
    if (rwImg) {
        rwImg->color.a -= step;
        gone |= rwImg->color.a <= 0;
    }
    // An image of duration 0.7 is meant to stay once faded.
    if (img) {
        img->color.a -= step;
        gone |= img->color.a <= 0 && duration != 0.7f;
    }
    if (txt) {
        txt->color.a -= step;
        if (outline) outline->effectColor.a -= step;
        Vec3 p = transform().position();
        transform().setPosition({p.x, p.y + speedY, 0});
        gone |= txt->color.a <= 0;
    }
    // Hiding takes the place of destroying, and the return skips the last turn and growth.
    if (gone && hideWhenGone) {
        gameObject().setActive(false);
        return;
    }
    if (gone && !gameObject().isDestroying()) destroy(&gameObject());
    if (shouldRotate) transform().rotate(Vec3(0, 0, 10));
    if (shouldScale) transform().setLocalScale(transform().localScale() * 1.008f);
}

} // namespace spin
