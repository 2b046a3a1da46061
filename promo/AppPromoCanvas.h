#pragma once
// The promotion canvas: three promotion frames and the anchors of the four
// screens that show the panel (home, pause, won, lost). One canvas lives for
// the whole run. When a screen opens, ShowAd(anchor) switches the panel to
// canvas mode: the next loaded frame appears at the anchor at once and the
// frames take turns there on real time (changeAdAfterSecondsStatic each), so
// the turns go on while the game is paused.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Statics.h"
#include "platform/math/Math.h"

namespace spin {

class AppPromoButton;
class AppPromoFrame;
class Transform;

class AppPromoCanvas : public Component {
public:
    // The persistent canvas (none until the first placement has made one).
    static inline Ref<AppPromoCanvas> instance;
    // True from the first Play of the run on; nothing clears it.
    static inline Static<bool> MenuButtonsClicked{false};

    Ref<Transform> gameLostTransform;
    Ref<Transform> gameWonTransform;
    Ref<Transform> gamePauseTransform;
    Ref<Transform> gameMainScreenTransform;
    std::vector<Ref<AppPromoFrame>> appPromoFrames;
    bool isAdShowing = false;
    // The anchor the canvas rotation shows the panel at: set by ShowAd(anchor),
    // cleared by HideAd (none in home mode). What the screen wants shown.
    Ref<Transform> shownAt;

    void start() override;

    // Shows the panel at `adTransform`, rotating there.
    void ShowAd(Transform* adTransform);
    // Shows every frame where it stands (no caller in the game).
    void ShowAd();
    // Takes the panel away and stops the rotation.
    void HideAd();
    static void ShowAdStatic();
    static void ShowAdStatic(Transform* adTransform);
    static void HideAdStatic();
    // Play on the home screen: the home rotation ends for this run.
    static void menuButtonPressed();
    static Transform* getGameLostTransform();
    static Transform* getGameWonTransform();
    static Transform* getGamePauseTransform();
    static Transform* getGameMainScreenTransform();
    void giveDelayBetweenAds(int index, int delay, Transform* adTransform);
    void showAdsAfterDelay(Transform* adTransform);

    // Shared by both rotations over the frames of the persistent canvas.
    static AppPromoButton* buttonOf(int frame);
    // The frame's button shows a picture: a still, or a GIF player's frame.
    static bool frameLoaded(int frame);
    // Sizes frame k from the placement's width and height and puts it at P.
    static void layOut(int frame, Transform* P);
    // Every frame's button at the far-away position.
    static void buttonsAway();
    static void framesAway();
    static constexpr Vec3 farAway{3453, 3453, 3455};

private:
    Routine changeAD(int index, float delay, Ref<Transform> adTransform);
    Routine delayThenShow(int delay, Ref<Transform> adTransform);
    Routine afterDelay(Ref<Transform> adTransform);
};

} // namespace spin
