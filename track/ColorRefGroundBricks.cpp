/*
 * Publishes the newest component as `instance`, which an older one's destruction leaves alone.
 */
#include "track/ColorRefGroundBricks.h"

namespace spin {

void ColorRefGroundBricks::awake() {
    instance = this;
}

void ColorRefGroundBricks::onDestroy() {
    if (instance.get() == this) instance.reset();
}

} // namespace spin
