/*
 * Measures the offset once in start(); a player assigned later is followed with the offset as it
 * stands, zero by default.
 */
#include "camera/CameraController.h"

#include "platform/core/GameObject.h"

namespace spin {

void CameraController::start() {
    if (player) offset = transform().position() - player->transform().position();
}

void CameraController::lateUpdate() {
    if (player) transform().setPosition(player->transform().position() + offset);
}

} // namespace spin
