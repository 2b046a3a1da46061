/*
 * Connects the button on its own object to the URL opener and raises OnOpenFailed when opening
 * fails.
 */
#include "services/RateUs_Invoke.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Button.h"

namespace spin {

void RateUs_Invoke::awake() {
    Button* button = gameObject().getComponent<Button>();
    if (!button) return;
    click_ = button->onClick.subscribe([this] { OpenRateUsURL(); });
    bound_ = true;
}

void RateUs_Invoke::onDestroy() {
    // Without a button awake subscribed nothing, so there is nothing to release.
    if (!bound_) return;
    click_.reset();
    bound_ = false;
}

void RateUs_Invoke::OpenRateUsURL() {
    const bool opened = UrlOpener::open(rateus_url);
    Log::info("OpenRateUsURL Invoked");
    if (!opened) OnOpenFailed.raise();
}

} // namespace spin
