#pragma once
// What the local ads service needs from the game to draw its house ads: a
// banner strip, and one full-screen card at a time (an interstitial with a
// close button, or a rewarded "video" with a countdown that can be closed
// early). The game supplies it; without one, ads load but never show.
#include <functional>

#include "platform/services/AdRequest.h"

namespace spin {

enum class HouseAdCard { Interstitial, Rewarded };

class HouseAdPresenter {
public:
    virtual ~HouseAdPresenter() = default;

    virtual void showBanner(AdPosition position) = 0;
    virtual void hideBanner() = 0;
    // Opens a card whose close button calls `close`; false when it cannot be drawn.
    virtual bool openCard(HouseAdCard card, std::function<void()> close) = 0;
    // The rewarded card's seconds left; 0 once the reward is earned.
    virtual void setCountdown(int secondsLeft) = 0;
    virtual void closeCard() = 0;
};

} // namespace spin
