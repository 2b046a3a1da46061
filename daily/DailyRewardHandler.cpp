/*
 * Builds a row of day tiles from the current streak, opens the panel over them and pays out one
 * claim per streak day. The streak length and the last claimed day live in PlayerPresfManager's
 * shared values, which TimeManager loads and updates, so the tiles are compared with them again at
 * each launch. A launch alert leads to buildTiles and then the pop-in; the claim button leads to
 * ClaimReward, which starts the flying text, records the day, credits the money and hands over to
 * a timed closing routine.
 */
#include "daily/DailyRewardHandler.h"

#include <string>

#include "core/NumberText.h"
#include "core/Saturating.h"
#include "core/ScoreManager.h"
#include "core/StoredKeys.h"
#include "daily/DailyReward.h"
#include "home/FirstScreenManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "roster/LaunchNotification.h"
#include "roster/PlayerPresfManager.h"
#include "ui/WobbleEffect.h"

namespace spin {
namespace {

void setActive(const Ref<Text>& t, bool on) {
    if (t) t->gameObject().setActive(on);
}

// The coins go to the money at once, with the claim, so that a scene change
// during the flight cannot lose them.
void creditCoins(int coins) {
    if (ScoreManager* score = ScoreManager::instance.get()) {
        score->creditEarnings(coins);
        return;
    }
    // With no score keeper the stored balance is changed directly. The label is refreshed after
    // the store because UpdateTotalMoney reads keys::money.
    keys::money.set(Saturating::add(keys::money.get(), coins));
    if (FirstScreenManager* home = FirstScreenManager::instance.get()) home->UpdateTotalMoney();
}

} // namespace

Transform* DailyRewardHandler::panel() const {
    return bg ? bg->transform().parent() : nullptr;
}

void DailyRewardHandler::awake() {
    // This and the two assignments at the end of awake overwrite whatever the fields held before.
    totalRewardDays = 7;
    // Fetched before the hide below, which switches the backdrop through this reference.
    rawImage = gameObject().getComponent<RawImage>();
    SetActiveDailyReward(false);
    // The notification canvas decides when the panel may open: on a scene
    // load with no unlock alert waiting.
    rewardAlertListener_ = LaunchNotification::LaunchRewardAlert.subscribe([this] { LaunchDailyReward(); });
    listening_ = true;
    dullValue = 0.6f;
    rewardValues = {10, 30, 50, 70, 90, 110, 130};
}

// The listener captures this, so it must not outlive the component.
void DailyRewardHandler::onDestroy() {
    if (listening_) rewardAlertListener_.reset();
    listening_ = false;
}

void DailyRewardHandler::SetActiveDailyReward(bool stats) {
    Transform* p = panel();
    if (p) p->gameObject().setActive(stats);
    setActive(heading, stats);
    if (rawImage) rawImage->setEnabled(stats);
    if (!stats || !p) return;
    // Opening starts from zero width, keeping height and depth, and OutBack swells a little past
    // full size before settling. Hiding has returned above, without animation.
    const Vec3 s = p->localScale();
    p->setLocalScale({0, s.y, s.z});
    Tween::scaleTo(*p, Vec3(1), 0.5f).ease(Ease::OutBack);
}

void DailyRewardHandler::start() {
    if (rewardText) {
        rewardText->text.clear();
        rewardText->gameObject().setActive(false);
    }
    buildTiles();
    // Read before any flight moves the text: flyCoins uses this local position as its target.
    if (rewardText) totalCoinsPos = rewardText->transform().localPosition();
}

// Besides the tiles, drops the references into them and sets the built day to 0, so that the next
// buildTiles for a real streak day starts afresh.
void DailyRewardHandler::clearTiles() {
    for (const Ref<GameObject>& tile : tiles_)
        if (tile) {
            tile->transform().setParent(nullptr); // out of the grid at once; gone at the end of the frame
            destroy(tile.get());
        }
    tiles_.clear();
    claimTodayReward.reset();
    claimTomorrowReward.reset();
    dailyReward.reset();
    builtForDay_ = 0;
}

// Does nothing when the tiles already show the current streak day. On day 3, tiles 1 and 2 are
// ticked, tile 3 is claimable for 50, tile 4 reads "Tomorrow" and tiles 5 to 7 are dulled without
// a label.
void DailyRewardHandler::buildTiles() {
    const int today = PlayerPresfManager::consecutiveDay;
    if (builtForDay_ == today) return;
    clearTiles();
    // Past the last reward day the old tiles are gone and none replace them.
    if (today > totalRewardDays || !reward || !bg) return;
    builtForDay_ = today;
    for (int d = 1; d <= totalRewardDays; ++d) {
        // Day d takes entry d - 1; the remainder keeps the index inside the array if there are
        // more days than values, so day 8 would start again at 10.
        const int value = rewardValues[static_cast<std::size_t>(d - 1) % rewardValues.size()];
        GameObject* tile = instantiate(reward, &bg->transform(), false);
        DailyReward* r = tile ? tile->getComponent<DailyReward>() : nullptr;
        if (!r) {
            Log::info("DailyRewardHandler: the day tile template has no DailyReward");
            return;
        }
        dailyReward = r;
        tiles_.emplace_back(tile);
        if (r->text_day) r->text_day->text = "Day\n" + std::to_string(d);
        if (r->text_reward) r->text_reward->text = "+" + numberText::grouped(value);
        tile->transform().setLocalPosition(Vec3(0));
        tile->transform().setLocalScale(Vec3(1));
        GameObject* claimObj = r->claim ? &r->claim->gameObject() : nullptr;
        if (d > today) {
            CanvasGroup* group = tile->getComponent<CanvasGroup>();
            if (!group) group = tile->addComponent<CanvasGroup>();
            group->alpha = dullValue;
            if (r->done) r->done->setEnabled(false);
            if (claimObj) claimObj->setActive(false);
            // On the last day no tile matches, and claimTomorrowReward stays empty.
            const bool tomorrow = d == today + 1;
            r->setLabel(tomorrow ? "Tomorrow" : "");
            if (tomorrow) claimTomorrowReward = r;
        } else if (d < today) {
            if (r->done) {
                r->done->setEnabled(true);
                r->done->gameObject().setActive(true);
            }
            if (claimObj) claimObj->setActive(false);
            r->setLabel("");
        } else {
            // The image is enabled but its object is switched off below, which also hides the
            // label beneath it; the claim then only has to activate the object.
            if (r->done) r->done->setEnabled(true);
            claimTodayReward = r;
            rewardCoins = value;
            if (claimObj) {
                if (Button* b = claimObj->getComponent<Button>()) keep(b->onClick.subscribe([this] { ClaimReward(); }));
                auto* wobble = claimObj->addComponent<WobbleEffect>();
                wobble->dur = 0.5f;
                wobble->wobbleAmount = 0.85f;
            }
            // A rebuild for a new day makes the claim available again.
            isClaimButtonPressed = false;
            r->setLabel("Today");
            if (r->done) r->done->gameObject().setActive(false);
        }
    }
}

void DailyRewardHandler::LaunchDailyReward() {
    const int day = PlayerPresfManager::consecutiveDay;
    const int received = PlayerPresfManager::receivedRewardDayNum;
    // With a streak of 3 and day 2 claimed last, the panel opens; once 3 is recorded it stays
    // shut.
    if (day <= totalRewardDays && day != received) {
        Log::info("Reward");
        // The streak may have moved on since the tiles were built (the day
        // check runs a second after the scene opens).
        buildTiles();
        // Asked again while open (the day check asks too): no second pop-in.
        const Transform* p = panel();
        // Closing leaves the panel object active at zero width and turns the backdrop off, so the
        // backdrop must be tested as well.
        const bool open = p && p->gameObject().activeSelf() && (!rawImage || rawImage->enabled());
        if (!open) SetActiveDailyReward(true);
        return;
    }
    Log::info("alereadyRewarded " + std::to_string(received) + "d " + std::to_string(day));
}

void DailyRewardHandler::ClaimReward() {
    if (isClaimButtonPressed) return;
    if (DailyReward* today = claimTodayReward.get()) {
        isClaimButtonPressed = true;
        flyCoins();
        if (today->done) today->done->gameObject().setActive(true);
        if (today->claim) today->claim->gameObject().setActive(false);
        today->setLabel("Today");
        // The shared value is what LaunchDailyReward compares; the stored copy is what TimeManager
        // loads back.
        PlayerPresfManager::receivedRewardDayNum = PlayerPresfManager::consecutiveDay.get();
        PlayerPresfManager::Prefs_ReceivedRewardDayNum(PlayerPresfManager::receivedRewardDayNum);
        creditCoins(rewardCoins);
    }
    if (DailyReward* tomorrow = claimTomorrowReward.get()) {
        if (tomorrow->done) {
            // The object goes on with its image off, so the label can show without a tick.
            tomorrow->done->gameObject().setActive(true);
            tomorrow->done->setEnabled(false);
        }
        tomorrow->setLabel("Tomorrow");
    }
    startRoutine(closeAfterClaim());
}

void DailyRewardHandler::flyCoins() {
    DailyReward* today = claimTodayReward.get();
    if (!rewardText || !today || !today->text_reward) return;
    rewardText->text = "+" + numberText::grouped(rewardCoins);
    rewardText->gameObject().setActive(true);
    Transform& flying = rewardText->transform();
    // Starts at the world position of today's reward text, while the flight's target is local to
    // the text's own parent.
    flying.setPosition(today->text_reward->transform().position());
    const int coins = rewardCoins;
    Ref<Text> text = rewardText;
    // The event only reports the arrival; ClaimReward credits the money without waiting for it.
    Tween::moveTo(flying, totalCoinsPos.get(), 1).local().ease(Ease::InBack).link(this).onComplete([coins, text] {
        OnRewardRecieved.raise(coins);
        if (text) text->gameObject().setActive(false);
    });
}

// The first wait outlasts the one-second flight by half a second. The second matches the shrink,
// so the backdrop goes and OnRewardClosed is raised about two seconds after the claim.
Routine DailyRewardHandler::closeAfterClaim() {
    co_await waitSeconds(1.5f);
    if (Transform* p = panel()) {
        const Vec3 s = p->localScale();
        Tween::scaleTo(*p, {0, s.y, s.z}, 0.5f).ease(Ease::InBack);
    }
    co_await waitSeconds(0.5f);
    if (rawImage) rawImage->setEnabled(false);
    OnRewardClosed.raise();
}

} // namespace spin
