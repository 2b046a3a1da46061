/*
 * Keeps one hidden pill on a canvas of its own and switches it on for a moment whenever show is
 * called. build adds the component; awake records the instance, makes the pill and subscribes to
 * the two failure events, whose handlers call the static show. show sets the text and a countdown,
 * which update runs down before hiding the pill.
 */
#include "content/interface/ScreenNotice.h"

#include "content/interface/InterfaceKit.h"
#include "content/interface/UiArt.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/JCBridge.h"
#include "services/RateUs_Invoke.h"

namespace spin {
namespace {
namespace c = uiart::colors;
constexpr int noticeOrder = 160; // over the ad cards and the loading screen
constexpr Vec2 pillSize{960, 130};
} // namespace

void ScreenNotice::build() {
    if (instance.get()) return;
    Canvas* canvas = Canvas::create(NAME, noticeOrder);
    canvas->gameObject().addComponent<ScreenNotice>();
}

void ScreenNotice::show(const std::string& text) {
    ScreenNotice* n = instance.get();
    // Before build has run, or once the pill or its text is gone, the message is dropped, not
    // queued.
    if (!n || !n->pill_ || !n->line_) return;
    n->line_->text = text;
    n->pill_->setActive(true);
    // A new line gets the full time: with 0.5 s left of the old one, the count goes back to 2.5.
    n->left_ = SHOW_SECONDS;
}

std::string ScreenNotice::shown() {
    ScreenNotice* n = instance.get();
    return n && n->pill_ && n->pill_->activeSelf() && n->line_ ? n->line_->text : std::string();
}

void ScreenNotice::awake() {
    instance = this;
    keepOnLoad(&gameObject());
    // Below the top row of controls and above the result and pause cards,
    // so that it covers none of the buttons a player may press next.
    RectTransform* pill = kit::place("NoticePill", &transform(), {0.5f, 1}, {0, -240}, pillSize);
    // The radius of 65 is half the height of 130, so the pill's ends are half circles.
    kit::picture(pill, uiart::roundedRect(static_cast<int>(pillSize.x), static_cast<int>(pillSize.y), 65),
                 Color::rgb255(36, 22, 74, 235));
    line_ =
        kit::label(kit::fill("NoticeText", &pill->transform(), 20), "", {44, c::cream, TextAnchor::MiddleCenter, 0});
    pill_ = &pill->gameObject();
    pill_->setActive(false);
    videoListener_ = JCBridge::OnRewardVideoUnavailable.subscribe([] { show(NO_VIDEO); });
    openerListener_ = RateUs_Invoke::OnOpenFailed.subscribe([] { show(NO_OPENER); });
    listening_ = true;
}

void ScreenNotice::update() {
    // At rest left_ is zero or just below, so the pill is switched off once, not on every frame.
    if (left_ <= 0) return;
    left_ -= Time::unscaledDeltaTime;
    if (left_ <= 0 && pill_) pill_->setActive(false);
}

void ScreenNotice::onDestroy() {
    if (listening_) {
        videoListener_.reset();
        openerListener_.reset();
        listening_ = false;
    }
    // Clears the slot only if it still points here, so that another notice's entry is left alone.
    if (instance.get() == this) instance.reset();
}

} // namespace spin
