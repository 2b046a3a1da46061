/*
 * Eases a material's glow colour back and forth in one endless routine. It writes to the shared
 * material, so other renderers using that material pulse too.
 */
#include "player/GlowColorLerp.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

namespace spin {

Material* GlowColorLerp::material() const {
    auto* r = gameObject().getComponent<MeshRenderer>();
    return r && r->sharedMaterial() ? r->sharedMaterial().get() : nullptr;
}

void GlowColorLerp::start() {
    if (Material* m = material()) currentColor = actualCurrentColor = m->getColor(Material::glowColorProperty);
    startRoutine(pulse());
}

Routine GlowColorLerp::pulse() {
    for (;;) {
        for (float t = 0; t < endTime; t += Time::deltaTime) {
            // Closes 4% of the remaining gap per frame by default, so the target is approached but
            // not reached: at 60 frames per second, about 48 steps in 0.8 s cover some 86%.
            currentColor = math::lerp(currentColor, targetColor, lerpSpeed);
            if (Material* m = material()) m->setColor(Material::glowColorProperty, currentColor);
            co_await nextFrame();
        }
        if (Material* m = material()) currentColor = m->getColor(Material::glowColorProperty);
        for (float t = 0; t < endTime; t += Time::deltaTime) {
            currentColor = math::lerp(currentColor, actualCurrentColor, lerpSpeed);
            if (Material* m = material()) m->setColor(Material::glowColorProperty, currentColor);
            co_await nextFrame();
        }
    }
}

} // namespace spin
