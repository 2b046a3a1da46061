/*
 * At the start each card gets a target angle about z and, when a direction flag is set, a common
 * starting angle. After that, update blends the cards towards their stored targets frame by frame,
 * skipping empty references.
 */
#include "track/PeacockFeathersEffect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace spin {

void PeacockFeathersEffect::start() {
    const std::size_t n = cardObjects.size();
    if (n < 7)
        Log::error("PeacockFeathersEffect on " + gameObject().name + ": needs seven cards, has " + std::to_string(n));
    cardObjectsRot.assign(n, 0.0f);
    toRotations.assign(n, math::identity());
    const float opening[7] = {rotZ1, rotZ2, rotZ3, 0, -rotZ3, -rotZ2, -rotZ1};
    float sign = 0; // the fan's sense; 0 leaves every card at 0
    float startZ = 0;
    bool place = true;
    if (leftToRight && !rightToLeft)
        sign = 1, startZ = rotZ1;
    else if (rightToLeft && !leftToRight)
        sign = -1, startZ = -rotZ1;
    else if (leftToRight && rightToLeft)
        sign = 1, startZ = 0;
    else
        place = false;
    for (std::size_t i = 0; i < n; ++i) {
        // With only leftToRight and the default angles the targets are 90, 65, 40, 0, -40, -65 and
        // -90. rightToLeft alone negates them, and cards past the seventh get 0.
        cardObjectsRot[i] = i < 7 ? sign * opening[i] : 0.0f;
        toRotations[i] = math::euler(0, 0, cardObjectsRot[i]);
        if (place && cardObjects[i]) cardObjects[i]->setRotation(math::euler(0, 0, startZ));
    }
}

void PeacockFeathersEffect::update() {
    const float f = RotationSpeed * Time::deltaTime;
    for (std::size_t i = 0; i < cardObjects.size() && i < toRotations.size(); ++i)
        if (Transform* card = cardObjects[i].get()) card->setRotation(math::lerp(card->rotation(), toRotations[i], f));
}

} // namespace spin
