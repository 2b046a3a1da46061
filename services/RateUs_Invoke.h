#pragma once
// The rate button: opens the game's page in the app store.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace spin {

class RateUs_Invoke : public Component {
public:
    std::string rateus_url; // the game's store page; the rateUrl setting

    // Raised when the page could not be opened (no program to open it, or an
    // address that is not a store page), so that the screen can say so.
    static inline Event<> OnOpenFailed;

    // Binds OpenRateUsURL to the click of the button on this object.
    void awake() override;
    void onDestroy() override;

    void OpenRateUsURL();

private:
    Subscription click_;
    bool bound_ = false;
};

} // namespace spin
