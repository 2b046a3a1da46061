#pragma once
// The ad component. Only its class-level close events are here; loading and
// showing ads is completed by its own feature later.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace spin {

class AdsHandler : public Component {
public:
    static inline Ref<AdsHandler> instance;
    // Raised after a rewarded video closed, once its outcome is in JCBridge::rewardVideoStatus.
    static inline Event<> OnRewardVideoClosed;
    // Raised after an interstitial closed (or at once when none was there).
    static inline Event<> OnInterstatialAdClosed;
};

} // namespace spin
