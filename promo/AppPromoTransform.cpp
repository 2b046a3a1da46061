/*
 * Drives the home screen's rotation and fills the static state that AppPromoCanvas works from: the
 * frame list, the panel size, the delays and the current frame number. awake publishes the
 * settings, start picks a frame number, and setFrame makes the canvas and records the rectangle.
 * The rotation begins in adReady, called by a button's ready event or directly by setFrame when
 * the picture is already there. From then on changeAD starts itself again for each turn until
 * isAdActive is false.
 */
#include "promo/AppPromoTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "promo/AppPromoButton.h"
#include "promo/AppPromoCanvas.h"
#include "promo/AppPromoFrame.h"

namespace spin {

namespace {
AppPromoCanvas* theCanvas() {
    return AppPromoCanvas::instance.get();
}
bool canvasActive() {
    AppPromoCanvas* c = theCanvas();
    return c && c->gameObject().activeInHierarchy();
}
void hideCanvas() {
    if (AppPromoCanvas* c = theCanvas()) c->HideAd();
}
} // namespace

void AppPromoTransform::awake() {
    // The newest placement becomes the instance and overwrites the shared settings, which the
    // canvas reads for its own turns and pauses.
    instance = this;
    isAppAndroid = isAndroid;
    delayBetweenAdSecondsStatic = delayBetweenAdSeconds;
    changeAdAfterSecondsStatic = changeAdAfterSeconds;
    AppIDStatic = AppID;
    DeletePrefsStatic = DeletePrefs;
}

void AppPromoTransform::onEnable() {
    // The handler holds a Ref and tests it, so an event raised after this component is gone does
    // nothing. The subscription lasts from enable to disable.
    readyId_ = AppPromoButton::adReadyEvent->subscribe([self = Ref<AppPromoTransform>(this)](int index) {
        if (self) self->adReady(index);
    });
}

void AppPromoTransform::onDisable() {
    readyId_.reset();
}

void AppPromoTransform::start() {
    // Starting from 2, the first placement of a run gets frame 0, and each later one moves on by
    // one.
    ShowAdNumber = (ShowAdNumber + 1) % 3;
    startRoutine(setFrame());
}

// Makes this placement's copy of the canvas; the first copy of the run lends
// its frames to every later placement.
Routine AppPromoTransform::setFrame() {
    co_await waitSeconds(0.3);
    if (!appPromoCanvasTemplate) co_return;
    GameObject* made = instantiate(appPromoCanvasTemplate);
    AppPromoCanvas* canvas = made ? made->getComponent<AppPromoCanvas>() : nullptr;
    if (!canvas) co_return;
    appPromoCanvas = canvas;
    made->setActive(true);
    framePosition = &transform();
    const Vec2 size = RectTransform::of(gameObject()).size();
    // Size and framePosition are set before any path below can reach adReady, because layOut
    // computes every part from width and height.
    width = size.x;
    height = size.y;

    auto& frames = appPromoFramesStatic.get();
    if (frames.empty()) {
        for (Ref<AppPromoFrame>& f : canvas->appPromoFrames) {
            // An empty reference is added as well, so list positions keep matching the frame
            // numbers; buttonOf returns null for it.
            frames.push_back(f);
            if (AppPromoButton* b = f ? f->gameObject().getComponentInChildren<AppPromoButton>(true) : nullptr)
                b->transform().setPosition(AppPromoButton::farAway);
        }
    } else if (AppPromoCanvas::frameLoaded(ShowAdNumber)) {
        for (Ref<AppPromoFrame>& f : canvas->appPromoFrames)
            if (AppPromoButton* b = f ? f->gameObject().getComponentInChildren<AppPromoButton>(true) : nullptr)
                b->transform().setPosition(Vec3(0));
        // The frame already shows its picture, so the panel starts now instead of waiting for a
        // ready event.
        adReady(ShowAdNumber);
    }
}

void AppPromoTransform::adReady(int index) {
    // On the first ready picture of a run this moves the frames away but leaves the canvas active,
    // since isAdReadyStatic is still false. HideAd then sets hideAfterAdReady, so later calls skip
    // this step.
    if (!hideAfterAdReady) hideCanvas();
    if (!canvasActive()) {
        startRoutine(changeAD(index, static_cast<float>(changeAdAfterSeconds)));
        return;
    }
    // showingAds lets the first suitable picture start the rotation; further ready events on an
    // active canvas then fall through and return, so they start no second chain.
    if (index == ShowAdNumber && isAdActive && !showingAds && AppPromoCanvas::frameLoaded(index)) {
        showingAds = true;
        AppPromoCanvas::layOut(index, framePosition.get());
        if (AppPromoButton* b = AppPromoCanvas::buttonOf(index)) b->IncreaseImpressionCount();
        startRoutine(changeAD(index, static_cast<float>(changeAdAfterSeconds)));
        isAdReadyStatic = true;
        return;
    }
    if (showingAds) return;
    showingAds = true;
    // Another frame was ready first. If ShowAdNumber is 0 and frame 1 reports, changeAD steps to 1
    // and shows it at once; if frame 2 reports, it tries 1, asks for its picture, and reaches 2 a
    // second later.
    if (AppPromoButton* b = AppPromoCanvas::buttonOf(index)) b->GetTexture(b->imageURL, b->PromoAppDetailsIndex1);
    startRoutine(changeAD(index, 0));
}

// One turn of the home rotation, on game time.
Routine AppPromoTransform::changeAD(int index, float delay) {
    co_await waitSeconds(delay);
    if (!hideAfterAdReady) hideCanvas();
    // Ending here without a new routine stops the home rotation; HideAd and the canvas's
    // ShowAd(anchor) rely on this to end it.
    if (!isAdActive) co_return;
    if (!canvasActive()) {
        // While the canvas is inactive the turn is put off, and ShowAdNumber keeps its value.
        startRoutine(changeAD(index, static_cast<float>(changeAdAfterSeconds)));
        co_return;
    }
    ShowAdNumber = (ShowAdNumber + 1) % 3;
    const int k = ShowAdNumber;
    AppPromoCanvas::buttonsAway();
    if (AppPromoCanvas::frameLoaded(k)) {
        // Taken anew on each shown turn, so the panel follows this placement's rectangle if it has
        // moved.
        framePosition = &transform();
        AppPromoCanvas::layOut(k, &transform());
        startRoutine(changeAD(k, static_cast<float>(changeAdAfterSeconds)));
        if (AppPromoButton* b = AppPromoCanvas::buttonOf(k)) b->IncreaseImpressionCount();
    } else {
        if (AppPromoButton* b = AppPromoCanvas::buttonOf(k)) b->GetTexture(b->imageURL, b->PromoAppDetailsIndex1);
        startRoutine(changeAD(k, 1));
    }
}

// Moves the button and its parts but leaves the frames where they are. layOut sets each part moved
// here back to local zero, so a later turn can show the frame again. A waiting changeAD sees the
// cleared flag when it wakes.
void AppPromoTransform::HideAd() {
    isAdActive = false;
    for (Ref<AppPromoFrame>& f : appPromoFramesStatic.get()) {
        AppPromoButton* b = f ? f->gameObject().getComponentInChildren<AppPromoButton>(true) : nullptr;
        if (!b) continue;
        if (b->portraitButton) b->portraitButton->transform().setLocalPosition(AppPromoButton::farAway);
        if (b->LandScapeButton) b->LandScapeButton->transform().setLocalPosition(AppPromoButton::farAway);
        if (b->RimagePortrait) b->RimagePortrait->transform().setLocalPosition(AppPromoButton::farAway);
        if (b->RimageLandScape) b->RimageLandScape->transform().setLocalPosition(AppPromoButton::farAway);
        b->transform().setLocalPosition(AppPromoButton::farAway);
    }
}

void AppPromoTransform::HideAdStatic() {
    if (instance) instance->HideAd();
}

void AppPromoTransform::giveDelayBetweenAds(int index, int delay) {
    startRoutine(delayThenShow(delay));
}

Routine AppPromoTransform::delayThenShow(int delay) {
    // Both pauses run on real time, but the changeAD that follows waits on game time.
    co_await waitRealSeconds(delay);
    if (delayBetweenAdSecondsStatic != 0) AppPromoCanvas::framesAway();
    co_await afterDelay();
}

void AppPromoTransform::showAdsAfterDelay() {
    startRoutine(afterDelay());
}

Routine AppPromoTransform::afterDelay() {
    co_await waitRealSeconds(delayBetweenAdSecondsStatic);
    // ShowAdNumber is passed unchanged because changeAD advances it itself; the turn comes to
    // nothing if isAdActive was cleared during the pause.
    startRoutine(changeAD(ShowAdNumber, 0));
}

} // namespace spin
