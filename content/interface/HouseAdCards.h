#pragma once
// The house ads of the local ads service, drawn in the game's own style: a
// banner strip promoting the boss levels, a full-screen card with a close
// button, and a rewarded "video" card that counts down and can be closed
// early. Both canvases survive scene loads, like the ad component, so that an
// interstitial asked for on the way to the next level stays up over it.
#include <functional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Statics.h"
#include "platform/services/HouseAdPresenter.h"

namespace spin {

class GameObject;
class Text;

class HouseAdCards : public HouseAdPresenter {
public:
    // Bakes the banner's pictures now, with the scene, so that the frame a
    // banner arrives in only lays it out (the crown alone takes a millisecond).
    HouseAdCards();

    void showBanner(AdPosition position) override;
    void hideBanner() override;
    bool openCard(HouseAdCard card, std::function<void()> close) override;
    void setCountdown(int secondsLeft) override;
    void closeCard() override;

    // Height of the strip, in reference units of the 1080 x 1920 canvas.
    static constexpr float BANNER_HEIGHT = 150;
    // How much of the screen's bottom edge the banner takes now, in reference
    // units: its height while one shows there, 0 otherwise.
    static float bottomBannerHeight();

    // Names of the parts, for tests and the autopilot.
    static constexpr const char* BANNER = "HouseAdBanner";
    static constexpr const char* INTERSTITIAL = "HouseAdInterstitial";
    static constexpr const char* REWARDED = "HouseAdRewarded";
    static constexpr const char* CLOSE = "HouseAdCloseButton";
    static constexpr const char* COUNTDOWN = "HouseAdCountdown";

private:
    void buildCards();

    Ref<GameObject> bannerCanvas_;
    // The banner canvas while it is anchored to the bottom edge.
    static inline Static<Ref<GameObject>> bottomBanner_{};
    Ref<GameObject> cardCanvas_;
    Ref<GameObject> interstitial_;
    Ref<GameObject> rewarded_;
    Ref<Text> countdown_;
    Ref<Text> rewardedHint_;
    std::function<void()> close_;
    int shownCountdown_ = -1;
};

} // namespace spin
