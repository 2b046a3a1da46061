#pragma once
// Lays out the offline-earnings pop-up when it first shows: the double
// collect button visible and the background sized to hold both buttons.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class RectTransform;

class OfflinePopUpButtons : public Component {
public:
    Ref<RectTransform> backGround;
    Ref<RectTransform> collectButton;
    Ref<RectTransform> collect2x;

    static constexpr float backGroundHeight = 400;
    static constexpr float backGroundY = -45;

    void start() override;
};

} // namespace spin
