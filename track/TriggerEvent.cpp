/*
 * The first player entry sets a flag for good and then runs the chosen feature. The particle
 * effect and the camera shake are tested separately, so they can accompany any feature, and
 * onlyParticle needs no branch of its own. Apart from the animation, which plays at once, the
 * actions are handed to invoke with their own delays.
 */
#include "track/TriggerEvent.h"

#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"

namespace spin {

void TriggerEvent::start() {
    if (selectFeature == SelectFeature::playAnimation && target)
        _animation = target->gameObject().getComponent<Animation>();
}

void TriggerEvent::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player") || flag) return;
    flag = true;
    if (selectFeature == SelectFeature::HideTarget) {
        // The callback holds its own reference and tests it again, since the target may be gone
        // when the delay ends.
        Ref<Transform> hidden = target;
        invoke(
            [hidden] {
                if (hidden) hidden->gameObject().setActive(false);
            },
            _hideObject.hide_delay);
    }
    if (selectFeature == SelectFeature::playAnimation) {
        if (Animation* a = _animation.get()) {
            a->setEnabled(true);
            if (a->play("Take 001"))
                if (AnimationState* s = a->state("Take 001")) s->speed = 1;
        }
    }
    if (_particleEffect.particelEffect) {
        Ref<GameObject> effect = _particleEffect.particelEffect;
        invoke(
            [effect] {
                if (effect) effect->setActive(true);
            },
            _particleEffect.particleDelay);
    }
    if (cameraShake) {
        invoke(
            [] {
                // The main camera is looked up when the shake begins, not when the player enters.
                if (Camera* cam = Camera::main())
                    Tween::shakePosition(cam->gameObject(), Vec3(1, 1.25f, 1), 0.5f).local().ease(Ease::Linear);
            },
            shakedelay);
    }
    if (selectFeature == SelectFeature::addPhysics) {
        invoke(
            [this] {
                // Objects that already have a body are left as they are, which also covers one
                // listed twice.
                for (auto& obj : _applyPhysics.physicsObjects)
                    if (obj && !obj->getComponent<Rigidbody>()) obj->addComponent<Rigidbody>()->setUseGravity(true);
            },
            _applyPhysics.physicsDelay);
    }
}

} // namespace spin
