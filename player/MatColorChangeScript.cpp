#include "player/MatColorChangeScript.h"

namespace spin {

void MatColorChangeScript::start() {
    roadMat = fromMat;
    jumpFlag = false;
}

void MatColorChangeScript::update() {
    if (!jumpFlag) return;
    jumpFlag = false;
    // A later pad takes over the flash, so the road stays yellow until the
    // reset of the last pad instead of turning cyan at the first one's.
    stopRoutine(flash_);
    flash_ = startRoutine(flash());
}

Routine MatColorChangeScript::flash() {
    co_await waitSeconds(0.1);
    if (roadMat) roadMat->setColor(Material::glowColorProperty, flashColor());
    co_await waitSeconds(1.7);
    if (roadMat) roadMat->setColor(Material::glowColorProperty, restColor());
}

} // namespace spin
