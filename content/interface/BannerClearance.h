#pragma once
// Keeps a screen's bottom controls above the house-ad banner. The banner
// comes and goes while a canvas is up (it loads a moment after start, and
// the ads-off setting drops it at once), so the lift is checked every frame
// and applied when the banner's height changed and no press is under way
// (a button must not slide away from the finger on it): while a banner shows,
// each lifted element sits its height, less the room the layout already
// leaves under it, above its resting place; with no banner it rests there.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class RectTransform;

class BannerClearance : public Component {
public:
    // Room the layout already leaves between the screen's edge and its lowest
    // element, in reference units.
    float spare = 0;

    // Lifts `rect` with the banner; its anchored position now is its resting
    // place.
    void lift(RectTransform* rect);

    void start() override;
    void update() override;

private:
    void apply(float height);

    struct Lifted {
        Ref<RectTransform> rect;
        float restY;
    };
    std::vector<Lifted> lifted_;
    float applied_ = 0;
};

} // namespace spin
