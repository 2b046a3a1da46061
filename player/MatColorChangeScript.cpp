#include "player/MatColorChangeScript.h"

namespace spin {

void MatColorChangeScript::start() {
    roadMat = fromMat;
    jumpFlag = false;
}

void MatColorChangeScript::update() {
    if (!jumpFlag) return;
    jumpFlag = false;
    startRoutine(flash());
}

// Each pad schedules its own reset: a second pad within 1.7 s keeps the
// road yellow until the second reset.
Routine MatColorChangeScript::flash() {
    co_await waitSeconds(0.1);
    if (roadMat) roadMat->setColor(Material::glowColorProperty, flashColor());
    co_await waitSeconds(1.7);
    if (roadMat) roadMat->setColor(Material::glowColorProperty, restColor());
}

} // namespace spin
