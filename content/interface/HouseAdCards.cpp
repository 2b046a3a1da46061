/*
 * Draws house ads on two canvases that outlive a scene change: one for the banner, made anew for
 * each showBanner, and one holding both full-screen cards, built by the first openCard and reused
 * after that. openCard stores the caller's close callback and switches on the card asked for. The
 * close button runs that callback, and the caller's closeCard then hides the cards and forgets it.
 * Countdown texts are rewritten only when the number changes. A static reference to the bottom
 * banner lets other code ask how much of the lower edge is covered without holding the presenter.
 */
#include "content/interface/HouseAdCards.h"

#include "content/interface/CoversPromotion.h"
#include "content/interface/InterfaceKit.h"
#include "content/interface/UiArt.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/EscapePresses.h"

namespace spin {
namespace {

namespace c = uiart::colors;
using kit::TextStyle;

// kit::place uses these as both anchor and pivot. With `top`, y runs upwards from the parent's
// upper edge, so the negative offsets below move parts down into the panel.
constexpr Vec2 centre{0.5f, 0.5f}, top{0.5f, 1};
constexpr float bannerHeight = HouseAdCards::BANNER_HEIGHT;

// Shared by the constructor and showBanner, so that the picture baked ahead is the very one the
// banner asks for. A different size in one of them would bring the baking back into the banner's
// frame.
SpriteHandle bannerCoin() {
    return uiart::icon(uiart::Icon::Crown);
}
// 90 x 56 matches the tag's rectangle in showBanner; change both together.
SpriteHandle bannerTag() {
    return uiart::roundedRect(90, 56, 16);
}
// Over every canvas of the game, the loading screen (100) included.
constexpr int bannerOrder = 90;
// Higher than bannerOrder, so an open card lies over a banner that is still showing.
constexpr int cardOrder = 150;

// The corner or edge the strip hangs on. showBanner reads two things from it: x = 0.5 means a
// strip across the full width, y = 0 means the bottom edge is taken. Positions not listed fall to
// the bottom centre.
Vec2 bannerAnchor(AdPosition p) {
    switch (p) {
    case AdPosition::BottomLeft: return {0, 0};
    case AdPosition::BottomRight: return {1, 0};
    case AdPosition::Top: return {0.5f, 1};
    case AdPosition::TopLeft: return {0, 1};
    case AdPosition::TopRight: return {1, 1};
    default: return {0.5f, 0};
    }
}

// A panel of the card canvas: a dim layer that swallows the pointer, a
// panel with an "AD" tag, and the close button in its corner.
kit::Overlay cardPanel(const char* name, Transform* parent, Color ribbon, Color edge, const std::string& title,
                       const std::function<void()>& onClose) {
    kit::Overlay o = kit::overlay(name, parent, {900, 1240}, title, ribbon, edge);
    o.root->gameObject().addComponent<CoversPromotion>();
    Transform* p = &o.panel->transform();
    // The ribbon reaches 75 units below the panel's top edge, so a tag starting at 110 clears it
    // by 35.
    RectTransform* tag = kit::place("AdTag", p, {0, 1}, {40, -110}, {110, 64});
    kit::picture(tag, uiart::roundedRect(110, 64, 20), c::night);
    kit::label(kit::fill("Text", &tag->transform()), "AD", {40, c::cream, TextAnchor::MiddleCenter, 0});
    // Anchored to the top right corner and pushed 30 units out both ways, so it overhangs the
    // panel. The icon given here is not drawn, as hasIcon is false; the caption "X" takes its
    // place.
    kit::button(HouseAdCards::CLOSE, p, {1, 1}, {30, 30}, {130, 130},
                {c::berry, c::berryDark, uiart::Icon::Play, false, "X", 80}, onClose)
        ->gameObject()
        .addComponent<EscapePresses>();
    return o;
}

// `y` is the disc's upper edge, measured from the panel's top. At -180 the 420-unit disc ends 600
// below the top, which leaves room for the first text line at 660 or 680.
void addCrownArt(Transform* p, float y) {
    RectTransform* art = kit::place("Art", p, top, {0, y}, {420, 420});
    kit::picture(art, uiart::disc(420), c::grape);
    kit::picture(kit::place("Crown", &art->transform(), centre, {0, 10}, {300, 300}),
                 uiart::icon(uiart::Icon::Crown, 300), c::lemon);
}

} // namespace

HouseAdCards::HouseAdCards() {
    bannerCoin();
    bannerTag();
}

void HouseAdCards::buildCards() {
    Canvas* canvas = Canvas::create("HouseAdCards", cardOrder);
    keepOnLoad(&canvas->gameObject());
    cardCanvas_ = &canvas->gameObject();
    Transform* t = &canvas->transform();
    // One handler serves both close buttons. It looks up close_ at the moment of the press, so the
    // cards can be built once while each openCard brings its own callback. With no callback set, a
    // press does nothing.
    auto close = [this] {
        if (close_) {
            auto fn = close_; // the call closes the card, which clears close_
            fn();
        }
    };

    kit::Overlay inter = cardPanel(INTERSTITIAL, t, c::ocean, c::oceanDark, "SPIN RUSH", close);
    Transform* ip = &inter.panel->transform();
    addCrownArt(ip, -180);
    kit::label("Line1", ip, top, {0, -660}, {800, 110}, "SIX CROWNS", {90, c::grape, TextAnchor::MiddleCenter, 0});
    kit::label("Line2", ip, top, {0, -780}, {800, 160}, "Beat every sixth level's boss\nand win them all!",
               {50, c::ink, TextAnchor::MiddleCenter, 0});
    kit::label("Line3", ip, top, {0, -960}, {800, 90}, "Play on to meet the next boss",
               {44, c::ocean, TextAnchor::MiddleCenter, 0});
    // The overlay's root is kept, not the canvas: the canvas stays active and openCard switches
    // the two roots.
    interstitial_ = &inter.root->gameObject();

    kit::Overlay rew = cardPanel(REWARDED, t, c::grape, Color::rgb255(60, 34, 130), "BONUS VIDEO", close);
    Transform* rp = &rew.panel->transform();
    addCrownArt(rp, -180);
    // "5" only fills the space until setCountdown writes the real number.
    countdown_ = kit::label(COUNTDOWN, rp, top, {0, -680}, {800, 200}, "5",
                            {170, c::lemon, TextAnchor::MiddleCenter, 8, c::ink});
    rewardedHint_ = kit::label("Hint", rp, top, {0, -880}, {800, 160}, "", {50, c::ink, TextAnchor::MiddleCenter, 0});
    rewarded_ = &rew.root->gameObject();
}

void HouseAdCards::showBanner(AdPosition position) {
    // Takes down the previous banner first, so at most one canvas exists, and a move from the
    // bottom to the top also clears bottomBanner_.
    hideBanner();
    Canvas* canvas = Canvas::create(BANNER, bannerOrder);
    keepOnLoad(&canvas->gameObject());
    bannerCanvas_ = &canvas->gameObject();
    const Vec2 a = bannerAnchor(position);
    const bool centred = a.x == 0.5f;
    RectTransform* strip =
        kit::place("Strip", &canvas->transform(), a, {0, 0}, {centred ? 1080.0f : 720.0f, bannerHeight});
    if (centred) {
        // Once the anchors span the parent's width, the size delta is added to that width. It
        // therefore has to go from 1080 to 0, or the strip would be 1080 units wider than the
        // canvas.
        strip->setAnchors({0, a.y}, {1, a.y});
        strip->setSizeDelta({0, bannerHeight});
    }
    // The strip lets the pointer through: a drag that starts on it still steers.
    kit::picture(strip, nullptr, c::night);
    if (a.y == 0) bottomBanner_ = bannerCanvas_;
    RectTransform* coin = kit::place("Coin", &strip->transform(), {0, 0.5f}, {30, 0}, {100, 100});
    kit::picture(coin, bannerCoin(), c::lemon);
    kit::label(kit::fill("Text", &strip->transform(), 20), "SPIN RUSH  -  six crowns to win!",
               {46, c::cream, TextAnchor::MiddleCenter, 0});
    RectTransform* tag = kit::place("AdTag", &strip->transform(), {1, 0.5f}, {-20, 0}, {90, 56});
    kit::picture(tag, bannerTag(), c::berry);
    kit::label(kit::fill("Text", &tag->transform()), "AD", {36, c::cream, TextAnchor::MiddleCenter, 0});
}

void HouseAdCards::hideBanner() {
    if (bannerCanvas_) destroy(bannerCanvas_.get());
    // Must run before bannerCanvas_ is reset, as the comparison tells whether the banner being
    // removed is the one at the bottom. With no banner up, the whole method has no effect.
    if (bottomBanner_.get() == bannerCanvas_) bottomBanner_->reset();
    bannerCanvas_.reset();
}

// Checks the hierarchy as well as the reference, so a bottom banner that exists but is switched
// off counts as 0.
float HouseAdCards::bottomBannerHeight() {
    const GameObject* banner = bottomBanner_.get().get();
    return banner && banner->activeInHierarchy() ? bannerHeight : 0;
}

// Returns false, without taking the callback, if either card is gone. Otherwise the new callback
// replaces any earlier one, which is not called. The countdown text is not touched here, so a
// rewarded card shows its last text until setCountdown is called.
bool HouseAdCards::openCard(HouseAdCard card, std::function<void()> close) {
    if (!cardCanvas_) buildCards();
    if (!interstitial_ || !rewarded_) return false;
    close_ = std::move(close);
    // Forgets the last number shown, so the first setCountdown for this card writes its texts even
    // if the number is the same as before.
    shownCountdown_ = -1;
    interstitial_->setActive(card == HouseAdCard::Interstitial);
    rewarded_->setActive(card == HouseAdCard::Rewarded);
    return true;
}

// Cheap to call every frame: a repeated number returns at once. 3 shows "3" with the hint to keep
// watching; 0 shows "DONE" with the hint to collect.
void HouseAdCards::setCountdown(int secondsLeft) {
    if (!countdown_ || secondsLeft == shownCountdown_) return;
    shownCountdown_ = secondsLeft;
    countdown_->text = secondsLeft > 0 ? std::to_string(secondsLeft) : "DONE";
    if (rewardedHint_)
        rewardedHint_->text =
            secondsLeft > 0 ? "Watch to the end to earn\nyour reward" : "Reward earned!\nClose to collect it";
}

// Hides both cards without asking which was open, and keeps them for the next openCard. It drops
// the callback without calling it, so the callback itself may call this method.
void HouseAdCards::closeCard() {
    close_ = nullptr;
    if (interstitial_) interstitial_->setActive(false);
    if (rewarded_) rewarded_->setActive(false);
}

} // namespace spin
