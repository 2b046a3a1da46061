#include "content/interface/PromoVisibility.h"

#include <algorithm>

#include "content/interface/CoversPromotion.h"
#include "content/interface/HouseAdCards.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "promo/AppPromoButton.h"
#include "promo/AppPromoCanvas.h"
#include "promo/AppPromoFrame.h"
#include "promo/AppPromoTransform.h"
#include "roster/LaunchNotification.h"
#include "ui/UIManager.h"

namespace spin {
namespace {

// What the shown frame draws, in its own units: the picture's backdrop,
// which is the larger part (see AppPromoCanvas::layOut).
Vec2 drawnSize(const AppPromoButton* b) {
    const float W = AppPromoTransform::width, H = AppPromoTransform::height, h = H - H / 3;
    if (b && b->isPortrait) return {1.2f * (W - W / 3), 1.23f * H};
    return {1.1f * W, 1.35f * h};
}

// The frame whose turn it is, when its button is on show (not parked far away).
AppPromoFrame* shownFrame() {
    const int k = AppPromoTransform::ShowAdNumber;
    AppPromoButton* b = AppPromoCanvas::buttonOf(k);
    if (!b || glm::length(b->transform().localPosition()) > 1.0f) return nullptr;
    auto& frames = AppPromoTransform::appPromoFramesStatic.get();
    return frames[static_cast<std::size_t>(k)].get();
}

} // namespace

void PromoVisibility::ensure() {
    if (instance) return;
    GameObject* go = GameObject::create("PromoVisibility");
    keepOnLoad(go);
    go->addComponent<PromoVisibility>();
}

bool PromoVisibility::hidden() {
    return instance && instance->hidden_;
}

void PromoVisibility::awake() {
    instance = this;
}

void PromoVisibility::onDestroy() {
    if (instance.get() == this) instance.reset();
}

GameObject* PromoVisibility::cardOf(const Transform* anchor) const {
    const UIManager* ui = UIManager::instance.get();
    const AppPromoCanvas* canvas = AppPromoCanvas::instance.get();
    if (!ui || !canvas || !anchor) return nullptr;
    if (anchor == canvas->gamePauseTransform.get()) return ui->pauseScreen.get();
    if (anchor == canvas->gameLostTransform.get()) return ui->gameOverScreen.get();
    if (anchor == canvas->gameWonTransform.get()) return ui->levelCompleteScreen.get();
    return nullptr;
}

PromoVisibility::Spot PromoVisibility::spotBeside(const AppPromoCanvas& canvas, GameObject* screen) {
    Spot spot;
    if (cardScreen_.get() != screen) {
        cardScreen_ = screen;
        cardPanel_ = screen ? screen->transform().find("Panel") : nullptr;
    }
    Transform* cardT = cardPanel_.get();
    const Canvas* own = canvas.gameObject().getComponent<Canvas>();
    if (!cardT || !own) return spot; // no card: the anchor as it stands
    // The card in the promotion canvas's units, from its screen rectangle.
    const Rect px = RectTransform::of(cardT->gameObject()).worldBounds();
    const Vec2 lo = own->screenToCanvas(px.min()), hi = own->screenToCanvas(px.max());
    const Rect card = Rect::fromMinMax(glm::min(lo, hi), glm::max(lo, hi));
    const Vec2 half = own->rectTransform().size() * 0.5f;
    const Vec2 drawn = drawnSize(AppPromoCanvas::buttonOf(AppPromoTransform::ShowAdNumber));

    // Beside the card when the window is wide enough.
    const float side = half.x - card.max().x;
    if (side >= drawn.x + 2 * margin) {
        spot.at = {card.max().x + side * 0.5f, card.center().y};
        spot.scale = std::min(1.0f, (half.y * 2 - 2 * margin) / drawn.y);
        if (spot.scale < smallestScale) spot.scale = 0;
        return spot;
    }
    // Else between the card and the banner (or the window's bottom edge).
    const float floor = -half.y + HouseAdCards::bottomBannerHeight() + margin;
    const float ceiling = card.min().y - margin;
    spot.at = {0, (floor + ceiling) * 0.5f};
    spot.scale = std::min(1.0f, std::min((ceiling - floor) / drawn.y, (half.x * 2 - 2 * margin) / drawn.x));
    if (spot.scale < smallestScale) spot.scale = 0;
    return spot;
}

void PromoVisibility::lateUpdate() {
    AppPromoCanvas* canvas = AppPromoCanvas::instance.get();
    if (!canvas) return;
    const LaunchNotification* notes = LaunchNotification::instance.get();
    // Outside a level scene (the roster, the first scene) no screen has a place for it.
    bool covered = !UIManager::instance || CoversPromotion::anyOpen() || (notes && notes->isUnlockAlertInProgess != 0);
    Spot spot;
    Transform* anchor = AppPromoTransform::isAdActive ? nullptr : canvas->shownAt.get();
    GameObject* card = cardOf(anchor);
    if (card) {
        spot = spotBeside(*canvas, card);
        covered = covered || spot.scale <= 0;
    }
    if (covered) {
        hide(*canvas);
        return;
    }
    // The anchor moves first, so that a panel brought back appears at its new place.
    if (card) RectTransform::of(anchor->gameObject()).setAnchoredPosition(spot.at);
    if (hidden_) resume(*canvas);
    fit(*canvas, spot);
}

void PromoVisibility::hide(AppPromoCanvas& canvas) {
    if (!canvas.gameObject().activeSelf()) return; // the screens took it away themselves
    AppPromoCanvas::framesAway();
    // Until some picture is in, nothing can show and the canvas stays on, so
    // that the pictures keep loading; after, switching it off also stops the
    // rotation (no impressions while unseen; a dropped load is asked again).
    bool anyLoaded = AppPromoTransform::isAdReadyStatic;
    for (int k = 0; k < 3 && !anyLoaded; ++k) anyLoaded = AppPromoCanvas::frameLoaded(k);
    if (anyLoaded) canvas.gameObject().setActive(false);
    hidden_ = true;
}

void PromoVisibility::resume(AppPromoCanvas& canvas) {
    hidden_ = false;
    if (AppPromoTransform::isAdActive) {
        // Home mode: the home rotation goes on by itself; its frame comes back at once.
        canvas.gameObject().setActive(true);
        const int k = AppPromoTransform::ShowAdNumber;
        if (AppPromoTransform::framePosition && AppPromoCanvas::frameLoaded(k))
            AppPromoCanvas::layOut(k, AppPromoTransform::framePosition.get());
    } else if (Ref<Transform> at = canvas.shownAt) {
        canvas.ShowAd(at.get()); // a screen still wants it: the next frame, at once
    }
}

void PromoVisibility::fit(AppPromoCanvas& canvas, const Spot& spot) {
    for (Ref<AppPromoFrame>& f : AppPromoTransform::appPromoFramesStatic.get())
        if (f && f->transform().localScale().x != spot.scale)
            f->transform().setLocalScale(Vec3(spot.scale, spot.scale, 1));
    Transform* anchor = canvas.shownAt.get();
    if (AppPromoTransform::isAdActive || !anchor) return;
    if (AppPromoFrame* f = shownFrame(); f && f->transform().position() != anchor->position())
        f->transform().setPosition(anchor->position());
}

} // namespace spin
