/*
 * One endless loop alternates between the wide and the narrow x scale, and the two public routines
 * differ only in which comes first. The narrow scale has to be read before the loop changes it.
 */
#include "track/SlidingDoorEffect.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace spin {

void SlidingDoorEffect::start() {
    originalScaleX = transform().localScale().x;
    startRoutine(ScaleBig());
}

Routine SlidingDoorEffect::ScaleBig() {
    return breathe(true);
}
Routine SlidingDoorEffect::ScaleSmall() {
    return breathe(false);
}

Routine SlidingDoorEffect::breathe(bool wide) {
    for (;; wide = !wide) {
        const float start = Time::time;
        const float toX = wide ? scaleX : originalScaleX;
        while (Time::time < start + endTime) {
            const Vec3 s = transform().localScale();
            transform().setLocalScale(math::lerp(s, Vec3(toX, s.y, s.z), (Time::time - start) / endTime));
            co_await nextFrame();
        }
        const Vec3 s = transform().localScale();
        // The loop ends before its blend share is sure to reach 1, so the exact width is set here.
        transform().setLocalScale(Vec3(toX, s.y, s.z));
    }
}

} // namespace spin
