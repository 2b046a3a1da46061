#pragma once
// Clips the elements below it to its own rectangle: they are neither drawn
// nor hit outside it (a scroll view's viewport carries one). The renderer
// clips with the axis-aligned bounds of the rectangle on the screen.
#include "platform/core/Component.h"

namespace spin {

class RectMask : public Component {
public:
    void onEnable() override;
    void onDisable() override;
};

} // namespace spin
