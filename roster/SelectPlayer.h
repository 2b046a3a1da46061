#pragma once
// Shows the selected top's portrait on its own raw image, and again whenever
// the notification canvas reports that the selected top changed.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace spin {

class RawImage;

class SelectPlayer : public Component {
public:
    Ref<RawImage> rawImage;

    void awake() override;
    void start() override { OnPlayerChanged(); }
    void onDestroy() override;

    // Shows the portrait of the stored selected top.
    void OnPlayerChanged();

private:
    Subscription listener_;
};

} // namespace spin
