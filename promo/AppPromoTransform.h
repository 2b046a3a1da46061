#pragma once
// The home-screen placement of the promotion panel, on a rectangle of the
// home screen. The first placement of a run creates the promotion canvas
// (kept across scenes) and adopts its three frames; while the home screen is
// up (isAdActive) it shows the loaded frames at its rectangle in turn, one
// every changeAdAfterSeconds of game time, each appearance counted as an
// impression. A frame is loaded once a GIF player of its button has a picture.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Statics.h"

namespace spin {

class AppPromoCanvas;
class AppPromoFrame;
class Transform;

class AppPromoTransform : public Component {
public:
    Prefab appPromoCanvasTemplate;
    bool isAndroid = true;
    int changeAdAfterSeconds = 5;
    std::string AppID;
    int delayBetweenAdSeconds = 0;
    bool DeletePrefs = false;
    bool showingAds = false;

    static inline Static<int> ShowAdNumber{2};
    static inline Static<std::vector<Ref<AppPromoFrame>>> appPromoFramesStatic{};
    static inline Ref<AppPromoTransform> instance;
    static inline Ref<AppPromoCanvas> appPromoCanvas;
    static inline Static<bool> isAppAndroid{false};
    static inline Static<float> width{0.0f};
    static inline Static<float> height{0.0f};
    static inline Static<std::string> AppIDStatic{};
    static inline Ref<Transform> framePosition;
    static inline Static<int> changeAdAfterSecondsStatic{0};
    static inline Static<int> delayBetweenAdSecondsStatic{0};
    static inline Static<bool> DeletePrefsStatic{false};
    static inline Static<bool> isAdActive{true};
    static inline Static<bool> isAdReadyStatic{false};
    static inline Static<bool> hideAfterAdReady{false};

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;

    // Ready handler: a button of frame `index` has its picture in place.
    void adReady(int index);
    void showAd() { isAdActive = true; }
    // Takes the panel off the screen (every frame's parts far away).
    void HideAd();
    static void HideAdStatic();
    // Waits `delay` real seconds, clears the frames away, then shows again after delayBetweenAdSeconds.
    void giveDelayBetweenAds(int index, int delay);
    void showAdsAfterDelay();

private:
    Routine setFrame();
    Routine changeAD(int index, float delay);
    Routine delayThenShow(int delay);
    Routine afterDelay();
    Subscription readyId_;
};

} // namespace spin
