/*
 * Runs the panel's rotation on screens that pass an anchor, and holds the frame helpers that the
 * home rotation in AppPromoTransform uses too. ShowAd(anchor) clears the previous state through
 * HideAd and starts changeAD, which advances the shared ShowAdNumber, lays out that frame if its
 * picture is in, and starts itself again for the next turn. The static isAdActive decides which
 * rotation runs: changeAD here ends when it is true, the home one when it is false. The frames
 * come from appPromoFramesStatic, so nothing can be laid out until a placement has filled it.
 */
#include "promo/AppPromoCanvas.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "promo/AppPromoButton.h"
#include "promo/AppPromoFrame.h"
#include "promo/AppPromoTransform.h"

namespace spin {

namespace {
void sizeOf(Component* c, Vec2 size) {
    if (c) RectTransform::of(c->gameObject()).setSize(size);
}
void localAt(Component* c, Vec3 p) {
    if (c) c->transform().setLocalPosition(p);
}
// A still picture, or the GIF player's current frame, is in the image.
bool showsPicture(RawImage* image) {
    return image && image->texture;
}
} // namespace

// --- Frames of the persistent canvas ------------------------------------------------

AppPromoButton* AppPromoCanvas::buttonOf(int frame) {
    auto& frames = AppPromoTransform::appPromoFramesStatic.get();
    // An index outside the list or an empty frame reference gives null, so callers test the result
    // instead of the index. While the list is still empty, every index ends here.
    if (frame < 0 || frame >= static_cast<int>(frames.size()) || !frames[static_cast<std::size_t>(frame)])
        return nullptr;
    return frames[static_cast<std::size_t>(frame)]->gameObject().getComponentInChildren<AppPromoButton>(true);
}

bool AppPromoCanvas::frameLoaded(int frame) {
    AppPromoButton* b = buttonOf(frame);
    return b && (showsPicture(b->RimagePortrait.get()) || showsPicture(b->RimageLandScape.get()));
}

void AppPromoCanvas::layOut(int frame, Transform* P) {
    AppPromoButton* b = buttonOf(frame);
    if (!b || !P) return;
    // Needs no check of its own: a non-null button from buttonOf proves that the index is in range
    // and the frame is set.
    AppPromoFrame& f = *AppPromoTransform::appPromoFramesStatic.get()[static_cast<std::size_t>(frame)];
    // Portrait gets two thirds of the width, landscape two thirds of the height. With W = 300 and
    // H = 150, h is 100: portrait is 200 x 150, landscape 300 x 100 and its background 330 x 135.
    const float W = AppPromoTransform::width, H = AppPromoTransform::height, h = H - H / 3;
    sizeOf(&f, {W, H});
    sizeOf(b, {W, H});
    if (b->portraitButton) RectTransform::of(*b->portraitButton).setSize({W - W / 3, H});
    sizeOf(b->RimagePortrait.get(), {W - W / 3, H});
    if (b->LandScapeButton) RectTransform::of(*b->LandScapeButton).setSize({W, h});
    sizeOf(b->RimageLandScape.get(), {W, h});
    sizeOf(b->RimageLandScapeBackground.get(), {1.1f * W, 1.35f * h});
    sizeOf(b->RimagePortraitBackground.get(), {1.2f * (W - W / 3), 1.23f * H});

    // The frame takes the anchor's world position, then its parts return to local zero. This
    // undoes buttonsAway and AppPromoTransform::HideAd, which leave parts at farAway; otherwise
    // the frame would stand at the anchor with its button out of view.
    f.transform().setPosition(P->position());
    if (b->portraitButton) b->portraitButton->transform().setLocalPosition(Vec3(0));
    if (b->LandScapeButton) b->LandScapeButton->transform().setLocalPosition(Vec3(0));
    localAt(b->RimagePortrait.get(), Vec3(0));
    localAt(b->RimageLandScape.get(), Vec3(0));
    localAt(b, Vec3(0));
    localAt(b->RimageLandScapeBackground.get(), {0, -(1.08f * h - h) * 0.25f, 0});
    localAt(b->RimagePortraitBackground.get(), {0, -(1.12f * h - h) * 0.25f, 0});
    f.gameObject().setActive(false);
    f.gameObject().setActive(true);
}

void AppPromoCanvas::buttonsAway() {
    for (int k = 0; k < 3; ++k)
        if (AppPromoButton* b = buttonOf(k)) b->transform().setPosition(farAway);
}

void AppPromoCanvas::framesAway() {
    for (Ref<AppPromoFrame>& f : AppPromoTransform::appPromoFramesStatic.get())
        if (f) f->transform().setLocalPosition(farAway);
}

// --- The canvas ------------------------------------------------------------------

// The first canvas of the run stays; a later copy goes once some frame has
// been shown, and until then stays with its scene so that its buttons load.
void AppPromoCanvas::start() {
    if (!instance) {
        instance = this;
        keepOnLoad(&gameObject());
    } else if (instance.get() != this && AppPromoTransform::isAdReadyStatic) {
        destroy(&gameObject());
    }
}

// Once a home placement has set isAdReadyStatic, hiding switches the whole canvas off. Before that
// the canvas stays active with its frames moved away, and hideAfterAdReady tells AppPromoTransform
// to stop calling HideAd from its ready handler and turns.
void AppPromoCanvas::HideAd() {
    shownAt.reset();
    if (MenuButtonsClicked) AppPromoTransform::isAdActive = false;
    framesAway();
    if (AppPromoTransform::isAdReadyStatic)
        gameObject().setActive(false); // also ends the buttons' transfers still waiting
    else
        AppPromoTransform::hideAfterAdReady = true;
    stopAllRoutines();
}

// HideAd must come first: it stops the old rotation, clears shownAt and may switch the canvas off,
// all of which the lines after it set up again. isAdActive has to be false before the routine
// runs, or changeAD would end at once.
void AppPromoCanvas::ShowAd(Transform* adTransform) {
    HideAd();
    AppPromoTransform::isAdActive = false;
    gameObject().setActive(true);
    isAdShowing = false;
    shownAt = adTransform;
    startRoutine(changeAD(AppPromoTransform::ShowAdNumber, 0, Ref<Transform>(adTransform)));
}

void AppPromoCanvas::ShowAd() {
    HideAd();
    AppPromoTransform::isAdActive = true;
    gameObject().setActive(true);
    for (int k = 0; k < 3; ++k)
        if (AppPromoButton* b = buttonOf(k)) b->transform().setLocalPosition(Vec3(0));
    stopAllRoutines();
}

void AppPromoCanvas::ShowAdStatic() {
    if (instance) instance->ShowAd();
}
void AppPromoCanvas::ShowAdStatic(Transform* adTransform) {
    if (instance) instance->ShowAd(adTransform);
}
void AppPromoCanvas::HideAdStatic() {
    if (instance) instance->HideAd();
}

void AppPromoCanvas::menuButtonPressed() {
    // Set before hiding, because HideAd reads this flag to decide whether to clear isAdActive and
    // so end the home rotation.
    MenuButtonsClicked = true;
    HideAdStatic();
}

Transform* AppPromoCanvas::getGameLostTransform() {
    return instance ? instance->gameLostTransform.get() : nullptr;
}
Transform* AppPromoCanvas::getGameWonTransform() {
    return instance ? instance->gameWonTransform.get() : nullptr;
}
Transform* AppPromoCanvas::getGamePauseTransform() {
    return instance ? instance->gamePauseTransform.get() : nullptr;
}
Transform* AppPromoCanvas::getGameMainScreenTransform() {
    return instance ? instance->gameMainScreenTransform.get() : nullptr;
}

// One turn of the canvas rotation, on real time.
Routine AppPromoCanvas::changeAD(int index, float delay, Ref<Transform> adTransform) {
    co_await waitRealSeconds(delay);
    // Tested after the wait, since the home rotation may have taken over in the meantime;
    // returning without a new routine ends this chain.
    if (AppPromoTransform::isAdActive) co_return;
    // The turn follows the shared ShowAdNumber, not index: 0, 1, 2, then 0 again. It advances even
    // when the canvas is inactive or the frame has no picture yet.
    AppPromoTransform::ShowAdNumber = (AppPromoTransform::ShowAdNumber + 1) % 3;
    const int k = AppPromoTransform::ShowAdNumber;
    if (!gameObject().activeInHierarchy()) {
        startRoutine(changeAD(k, 1, adTransform));
        co_return;
    }
    buttonsAway();
    if (frameLoaded(k)) {
        layOut(k, adTransform.get());
        startRoutine(changeAD(k, static_cast<float>(AppPromoTransform::changeAdAfterSecondsStatic), adTransform));
        if (AppPromoButton* b = buttonOf(k)) b->IncreaseImpressionCount();
    } else {
        // A frame without a picture is asked for again and skipped after one second. If frames 0
        // and 2 are loaded and 1 is not, frame 0 has its full time, the panel is empty for a
        // second, then frame 2 appears.
        if (AppPromoButton* b = buttonOf(k)) b->GetTexture(b->imageURL, b->PromoAppDetailsIndex1);
        startRoutine(changeAD(k, 1, adTransform));
    }
}

void AppPromoCanvas::giveDelayBetweenAds(int index, int delay, Transform* adTransform) {
    startRoutine(delayThenShow(delay, Ref<Transform>(adTransform)));
}

Routine AppPromoCanvas::delayThenShow(int delay, Ref<Transform> adTransform) {
    co_await waitRealSeconds(delay);
    // With delay 5 and a pause of 10, the frames leave after 5 seconds and the next turn starts
    // after 15. With no pause they stay until that turn replaces them, which avoids a gap.
    if (AppPromoTransform::delayBetweenAdSecondsStatic != 0) framesAway();
    co_await afterDelay(adTransform);
}

void AppPromoCanvas::showAdsAfterDelay(Transform* adTransform) {
    startRoutine(afterDelay(Ref<Transform>(adTransform)));
}

Routine AppPromoCanvas::afterDelay(Ref<Transform> adTransform) {
    co_await waitRealSeconds(AppPromoTransform::delayBetweenAdSecondsStatic);
    isAdShowing = false;
    startRoutine(changeAD(AppPromoTransform::ShowAdNumber, 0, adTransform));
}

} // namespace spin
