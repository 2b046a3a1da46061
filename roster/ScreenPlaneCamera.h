#pragma once
// Keeps its camera looking at the screen plane: the world plane z = 0 where
// screen canvases lay out their elements in pixels. Models placed under
// interface elements (the tops on the banner, the alert and the selection
// grid) then show where those elements are, at their size in pixels.
#include <cstdint>

#include "platform/core/Component.h"

namespace spin {

class ScreenPlaneCamera : public Component {
public:
    void awake() override { fit(); }
    void lateUpdate() override;

    // Places the camera for the current screen size.
    void fit();

private:
    std::uint32_t lastVersion_ = 0;
};

} // namespace spin
