#pragma once
// The rate button: opens the game's page in the app store.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace spin {

class RateUs_Invoke : public Component {
public:
    std::string rateus_url; // the game's store page; the rateUrl setting

    // Binds OpenRateUsURL to the click of the button on this object.
    void awake() override;
    void onDestroy() override;

    void OpenRateUsURL();

private:
    Event<>::Id click_ = 0;
    bool bound_ = false;
};

} // namespace spin
