// Unlock notifications: the once-a-second tracker and its banner during play,
// the streak-day banner, and the unlock alerts shown on the next scene load.
#include "RosterFixture.h"

#include "content/interface/HomeView.h"
#include "core/StoredKeys.h"
#include "daily/DailyRewardHandler.h"
#include "daily/TimeManager.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "roster/LaunchNotification.h"
#include "roster/NotificationHandler.h"
#include "roster/PlayerSelectionData.h"
#include "roster/RosterLayers.h"

using namespace rostertest;

namespace {

// Runs frames until pred() holds (true) or `seconds` of frames have run (false).
template <class F>
bool runUntil(F pred, float seconds) {
    // The predicate is tested after each frame, never before the first, so even one that already
    // holds costs a frame. The frame count is rounded down, and a span shorter than one frame
    // returns false at once.
    for (int i = 0; i < static_cast<int>(seconds / frame); ++i) {
        Engine::runFrames(1, frame);
        if (pred()) return true;
    }
    return false;
}

// Static because the scene builders in start() capture nothing and must find the roster by
// themselves. It outlives a test, so each one sets it anew.
std::vector<Top>& sceneRoster() {
    static std::vector<Top> tops;
    return tops;
}

// The kept notification holder over sceneRoster(), as the game builds it.
void buildHolder() {
    // Every scene calls this, but the first holder is kept across loads. Later calls return here,
    // so a roster changed after the first load has no effect.
    if (LaunchNotification::instance) return;
    GameObject* holder = GameObject::create("LaunchNotification");
    auto* list = GameObject::create("Roster", &holder->transform())->addComponent<PlayerList>();
    for (std::size_t i = 0; i < sceneRoster().size(); ++i)
        list->templates.push_back(topTemplate(static_cast<int>(i) + 1, sceneRoster()[i]));
    Canvas* canvas = Canvas::create("NotificationCanvas", 50, &holder->transform());
    Transform* root = &canvas->transform();
    holder->addComponent<NotificationHandler>();
    auto* n = holder->addComponent<LaunchNotification>();
    // The fields are filled after addComponent, so the component must not need them until the
    // scene has been built.
    n->playerlist = list;
    n->canvas = canvas;
    RectTransform* banner = RectTransform::create("Banner", root);
    // Parked 700 units up, the place the banner slides in from and returns to.
    banner->setAnchoredPosition({0, 700});
    n->notificationBanner = banner;
    n->notificationDisText = RectTransform::create("Text", banner)->gameObject().addComponent<Text>();
    n->notificationDayText = RectTransform::create("Day", banner)->gameObject().addComponent<Text>();
    n->notificationRefImg = RectTransform::create("Portrait", banner)->gameObject().addComponent<RawImage>();
    n->notificationspawnPoint = &RectTransform::create("BannerPoint", banner)->transform();
    RectTransform* alert = RectTransform::create("Alert", root);
    RectTransform::create("Panel", alert);
    n->unlockAlert = alert;
    n->unlockAlertDisText = RectTransform::create("Feat", alert)->gameObject().addComponent<Text>();
    n->name_unlockAler_Text = RectTransform::create("Name", alert)->gameObject().addComponent<Text>();
    n->alertRefImg = RectTransform::create("AlertPortrait", alert)->gameObject().addComponent<RawImage>();
    n->unlockSpawnPoint = &RectTransform::create("AlertPoint", alert)->transform();
}

// Whether the level scenes also hold the home view's streak tracker and
// reward panel, as the game's level scenes do.
bool& withDayParts() {
    // Read while a scene is being built, so a test must set it before start(). TearDown turns it
    // off, as the static would carry over to the next test.
    static bool on = false;
    return on;
}

void buildDayParts() {
    GameObject::create("TimeManager")->addComponent<TimeManager>();
    Canvas* canvas = Canvas::create("HomeCanvas", 10);
    RectTransform* root = RectTransform::create("DailyReward", &canvas->transform());
    root->gameObject().addComponent<RawImage>();
    auto* handler = root->gameObject().addComponent<DailyRewardHandler>();
    handler->reward = makeDailyRewardTile;
    // The tiles sit inside a panel of their own below the root. panelShown() looks at that panel
    // through bg's parent and at the root's image separately.
    handler->bg = RectTransform::create("Tiles", RectTransform::create("Panel", root));
}

void buildScene(int cameraLayer) {
    buildHolder();
    // The first scene never gets the day parts, so the streak's day is not checked until a level
    // scene loads.
    if (withDayParts() && cameraLayer != layers::FirstScene) buildDayParts();
    // Each scene makes another statistics holder; the one already kept stays and the new one
    // removes itself.
    GameObject::create("GameStatistics")->addComponent<GameStatistics>();
    GameObject::create("Main Camera")->addComponent<Camera>();
    GameObject* notificationCam = GameObject::create("NotificationCamera");
    // Apart from the day parts, this layer is all that sets the first scene apart from the others.
    notificationCam->layer = cameraLayer;
    notificationCam->addComponent<Camera>();
}

// Drives the kept notification holder through scene loads. start() sets the roster and loads the
// opening scene, load() moves on to another, and the small helpers read what is on show and what
// is stored. Prefs that should be in place when the holder starts must be set before start().
class NotificationTest : public RosterTest {
protected:
    int rewardOffers = 0;
    Subscription rewardListener;

    void start(std::vector<Top> tops, const char* scene = "Level1") {
        // Must come before the load, because the scene builders read the roster.
        sceneRoster() = std::move(tops);
        SceneManager::setBuildList({{"FirstScene", [] { buildScene(layers::FirstScene); }},
                                    {"PlayerSelection", [] { buildScene(layers::Notification); }},
                                    {"Level1", [] { buildScene(layers::Notification); }},
                                    {"Level2", [] { buildScene(layers::Notification); }}});
        // Subscribed before the load, so that an offer made during the opening scene is counted
        // too.
        rewardListener = LaunchNotification::LaunchRewardAlert.subscribe([this] { ++rewardOffers; });
        // A failed ASSERT leaves only start(), not the test that called it.
        ASSERT_TRUE(SceneManager::loadSceneNow(scene));
        Engine::runFrames(1, frame);
    }
    void TearDown() override {
        withDayParts() = false;
        // The listener captures this, so it is dropped before the fixture is taken down.
        rewardListener.reset();
        RosterTest::TearDown();
    }
    void load(const char* scene) {
        SceneManager::loadScene(scene);
        // loadScene() only asks for the change, so frames must run before the new scene and its
        // alert can be checked.
        Engine::runFrames(2, frame);
    }
    // Dereferences the instance, so start() must have built the holder first.
    static LaunchNotification& notes() { return *LaunchNotification::instance; }
    static bool bannerShown() { return notes().notificationBanner->gameObject().activeSelf(); }
    static bool alertShown() { return notes().unlockAlert->gameObject().activeSelf(); }
    // -9 stands for nothing stored, which differs from a stored 0. In these tests 1 is unlocked
    // with its alert still to come, 2 is alert shown and 3 is taken by the player.
    static int status(int number) { return Prefs::getInt(keys::playerStats(number), -9); }
    static DailyRewardHandler* panel() { return GameObject::findObjectOfType<DailyRewardHandler>(true); }
    static bool panelShown() {
        DailyRewardHandler* h = panel();
        // All three must hold: a handler exists, its panel is active along with its parents, and
        // the root's image is on. The first scene has no handler and gives false.
        return h && h->bg->transform().parent()->gameObject().activeInHierarchy() && h->rawImage->enabled();
    }
};

TEST_F(NotificationTest, TheTenthJumpBringsItsBannerWithinASecond) {
    Prefs::setInt(keys::jumpXTimes, 9);
    start({{}, {UT::Jump_X_times, 10}});
    // Longer than the tracker's one-second interval, so at least one check has seen the count of
    // nine.
    Engine::runGameSeconds(1.5f, frame);
    EXPECT_FALSE(bannerShown()) << "nine of ten";

    GameStatistics::Jump_X_times += 1;
    const double jumpedAt = Time::time;
    ASSERT_TRUE(runUntil([] { return bannerShown(); }, 1.1f));
    // The banner may wait for the next check but no longer: one second plus a little for frame
    // steps.
    EXPECT_LE(Time::time - jumpedAt, 1.05);
    EXPECT_TRUE(log.contains("UnlockNewPlayer 1"));
    EXPECT_EQ(status(2), 1);
    EXPECT_EQ(notes().notificationDisText->text, "Jump 10 times ");
    EXPECT_TRUE(notes().plr) << "the top's model on the banner";
    EXPECT_EQ(notes().plr->layer, layers::Notification);
    EXPECT_EQ(notes().notificationRefImg->texture, PlayerList::instance->player(1)->characterTexture);
    // Number 2 is waiting as index 1, and its alert is due on the next load.
    EXPECT_EQ(notes().unlockPlayerIndex, std::vector<int>{1});

    // It slides down, stays and slides away: gone after about three seconds.
    Engine::runGameSeconds(3.2f, frame);
    EXPECT_FALSE(bannerShown());
    EXPECT_FALSE(notes().plr);
    EXPECT_EQ(notes().notificationBanner->transform().localPosition(), notes().outOfScreenPos);

    // The next scene shows its alert, which marks it shown.
    load("Level2");
    EXPECT_TRUE(alertShown());
    EXPECT_EQ(notes().name_unlockAler_Text->text, "Top2");
    EXPECT_EQ(notes().unlockAlertDisText->text, "Jump 10 times ");
    EXPECT_EQ(status(2), 2);
    // This holds the top's number, 2, not its index 1.
    EXPECT_EQ(notes().usedPlayer, 2);
    // The tracker stays stopped while an alert is open, so no banner can start beside it.
    EXPECT_TRUE(NotificationHandler::stopCheckingNotification);
}

TEST_F(NotificationTest, TwoTopsInTheSameSecondGetBannersOneSecondApart) {
    start({{}, {UT::Die_X_Times, 1}, {UT::Jump_X_times, 1}});
    // Half a second keeps the two changes below away from the start, and both are made before any
    // further frame, so the same check finds them.
    Engine::runGameSeconds(0.5f, frame);
    GameStatistics::Die_X_Times += 1;
    GameStatistics::Jump_X_times += 1;
    ASSERT_TRUE(runUntil([] { return bannerShown(); }, 1.1f));
    EXPECT_EQ(status(2), 1);
    // The second top is not even stored as unlocked yet; that happens only when its own banner
    // starts.
    EXPECT_EQ(status(3), -9) << "held back while the first banner runs";

    ASSERT_TRUE(runUntil([] { return !bannerShown(); }, 4));
    const double goneAt = Time::time;
    ASSERT_TRUE(runUntil([] { return bannerShown(); }, 3));
    // The small allowance is for rounding in the summed frame times.
    EXPECT_GE(Time::time - goneAt, 1.0 - 1e-6);
    EXPECT_EQ(status(3), 1);
    EXPECT_EQ(notes().unlockPlayerIndex, (std::vector<int>{1, 2}));
}

TEST_F(NotificationTest, ATopFoundOnTheSelectionScreenStillGetsItsBanner) {
    // Stored as 0 rather than missing, and a need of 0 jumps is already met. The tracker must
    // still treat such a top as not announced.
    Prefs::setInt(keys::playerStats(2), 0);
    start({{}, {UT::Jump_X_times, 0}});
    ASSERT_TRUE(runUntil([] { return bannerShown(); }, 1.1f));
    EXPECT_EQ(status(2), 1);
}

TEST_F(NotificationTest, AStreakDayHasItsBannerAndUnlocksDaysTops) {
    start({{}, {UT::Unlock_with_X_consecutive_days, 3}, {UT::Unlock_with_X_consecutive_days, 5}});
    PlayerPresfManager::Prefs_ConsecutiveDay(3);
    // These scenes have no streak tracker, so the test stores the day and calls the handler
    // itself.
    notes().OnconsecutiveDay(3);
    EXPECT_TRUE(bannerShown());
    EXPECT_EQ(notes().notificationDisText->text, "3rd Consecutive Day...");
    EXPECT_EQ(notes().notificationDayText->text, "3");
    EXPECT_FALSE(notes().notificationRefImg->enabled()) << "no portrait on a day banner";
    // -1 marks a day banner, 1 an unlock banner and 0 a free one.
    EXPECT_EQ(NotificationHandler::instance->isNotificationInProgress, -1);
    EXPECT_EQ(status(2), 1);
    EXPECT_EQ(status(3), -9) << "five days are not yet played";
    EXPECT_EQ(notes().unlockPlayerIndex, std::vector<int>{1});

    const std::pair<int, const char*> suffixes[] = {{0, ""},   {-2, ""},   {1, "st"},  {2, "nd"}, {3, "rd"},
                                                    {4, "th"}, {11, "th"}, {21, "th"}, {22, "th"}};
    // EXPECT_STREQ compares the characters; EXPECT_EQ would compare two pointers.
    for (const auto& [day, suffix] : suffixes) EXPECT_STREQ(LaunchNotification::ordinalSuffix(day), suffix) << day;
}

// The first day of a streak (the very first launch, or a streak begun
// again) is no news: no banner; its days tops still unlock. The second is.
TEST_F(NotificationTest, TheFirstStreakDayHasNoBannerTheSecondHasOne) {
    start({{}, {UT::Unlock_with_X_consecutive_days, 1}});
    PlayerPresfManager::Prefs_ConsecutiveDay(1);
    notes().OnconsecutiveDay(1);
    EXPECT_FALSE(bannerShown());
    EXPECT_EQ(NotificationHandler::instance->isNotificationInProgress, 0) << "the banner stays free for unlocks";
    // The unlock does not depend on the banner, so skipping the banner must not skip the top.
    EXPECT_GE(status(2), 1) << "a one-day top is won all the same";

    PlayerPresfManager::Prefs_ConsecutiveDay(2);
    notes().OnconsecutiveDay(2);
    EXPECT_TRUE(bannerShown());
    EXPECT_EQ(notes().notificationDisText->text, "2nd Consecutive Day...");
}

TEST_F(NotificationTest, ARunningBannerHoldsBackTheDayBannerButNotItsUnlocks) {
    start({{}, {UT::Unlock_with_X_consecutive_days, 2}});
    notes().ShowDialogue("Something");
    // Set by hand to stand for an unlock banner that is still running.
    NotificationHandler::instance->isNotificationInProgress = 1;
    PlayerPresfManager::Prefs_ConsecutiveDay(2);
    notes().OnconsecutiveDay(2);
    // The running banner keeps its text, while the day's top below is unlocked all the same.
    EXPECT_EQ(notes().notificationDisText->text, "Something");
    EXPECT_EQ(status(2), 1);
}

TEST_F(NotificationTest, LoadingTheFirstSceneRebuildsTheListWithoutShowingIt) {
    Prefs::setInt(keys::playerStats(2), 1);
    Prefs::setInt(keys::playerStats(3), 2);
    keys::consecutiveDay.set(4);
    start({{}, {UT::Jump_X_times, 50}, {UT::Jump_X_times, 50}, {UT::Unlock_with_X_consecutive_days, 4}}, "FirstScene");
    // Number 2 is stored as 1 and waits as index 1. Number 3 is stored as 2, already shown, and is
    // left out. Number 4 needs four days, which the stored streak meets, and joins as index 3.
    EXPECT_EQ(notes().unlockPlayerIndex, (std::vector<int>{1, 3}));
    EXPECT_EQ(status(4), 1) << "the streak unlocks on load";
    EXPECT_FALSE(alertShown());
    EXPECT_EQ(rewardOffers, 0);
    EXPECT_EQ(notes().launchNotificationSceneName, "FirstScene");

    load("Level1");
    EXPECT_TRUE(alertShown());
    EXPECT_EQ(rewardOffers, 0) << "no reward while tops wait";
}

TEST_F(NotificationTest, ClosingAnAlertShowsTheNextThenTheSeriesEnds) {
    Prefs::setInt(keys::playerStats(2), 1);
    Prefs::setInt(keys::playerStats(3), 1);
    // Starting in the first scene fills the list without an alert, so the load that follows opens
    // the series.
    start({{}, {UT::Jump_X_times, 50}, {UT::Die_X_Times, 50}}, "FirstScene");
    load("Level1");
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(notes().name_unlockAler_Text->text, "Top2");
    Camera* cam = notes().notificationCamera.get();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->enabled()) << "the alert turns its camera on";

    notes().DeactiveUnlockAlert();
    // The next alert comes a moment after the close, not in the same call.
    Engine::runGameSeconds(0.3f, frame);
    EXPECT_TRUE(alertShown());
    EXPECT_EQ(notes().name_unlockAler_Text->text, "Top3");
    EXPECT_EQ(status(3), 2);
    EXPECT_TRUE(log.contains(" displayCount 1"));

    notes().DeactiveUnlockAlert();
    Engine::runGameSeconds(0.3f, frame);
    EXPECT_FALSE(alertShown());
    EXPECT_TRUE(notes().unlockPlayerIndex.empty());
    EXPECT_EQ(LaunchNotification::displayCount, 0);
    // With the list empty the tracker may check again.
    EXPECT_FALSE(NotificationHandler::stopCheckingNotification);
    EXPECT_FALSE(notes().plrUnlockAlert);
    EXPECT_FALSE(cam->enabled()) << "a notification-layer camera goes off again";
    EXPECT_TRUE(log.contains("zero"));
    EXPECT_TRUE(log.contains("ad....."));

    // Nothing waits any more, so this load offers the daily reward where the earlier one showed an
    // alert.
    load("Level2");
    EXPECT_FALSE(alertShown());
    EXPECT_EQ(rewardOffers, 1) << "nothing waits: the daily reward may open";
    // Closing the panel starts the count of loads again: the next load is passed over and the one
    // after it offers.
    notes().OnRewardClosed();
    load("Level1");
    EXPECT_EQ(rewardOffers, 1) << "the first load after the panel closed offers nothing";
    load("Level2");
    EXPECT_EQ(rewardOffers, 2);
}

TEST_F(NotificationTest, TakingTheNewTopFromTheAlertSelectsIt) {
    Prefs::setInt(keys::playerStats(2), 1);
    // Starting in a level scene shows the alert at once, without passing through the first scene.
    start({{}, {UT::Jump_X_times, 50}});
    ASSERT_TRUE(alertShown());
    int changes = 0;
    Subscription id = LaunchNotification::OnPlayerChanged.subscribe([&changes] { ++changes; });
    notes().UsedPlayer();
    // The listener holds a reference to the local changes, so it is removed as soon as it has
    // served.
    id.reset();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(keys::selectedPlayer.get(0), 2);
    // Taking the top moves it from 2, alert shown, to 3.
    EXPECT_EQ(status(2), 3);
    EXPECT_EQ(PlayerSelectionData::targetNumber, 2);
    EXPECT_FALSE(alertShown());
}

TEST_F(NotificationTest, ASecondHolderLeavesTheFirstInPlace) {
    start({{}, {UT::Jump_X_times, 50}});
    LaunchNotification* first = LaunchNotification::instance.get();
    NotificationHandler* tracker = NotificationHandler::instance.get();
    {
        // Components added inside the scope start up when it closes, as in a scene build. The
        // inner block closes it before the frame that removes the second holder.
        ConstructionScope building;
        auto* again = GameObject::create("Again");
        again->addComponent<NotificationHandler>();
        again->addComponent<LaunchNotification>();
    }
    Engine::runFrames(1, frame);
    EXPECT_EQ(LaunchNotification::instance.get(), first);
    EXPECT_EQ(NotificationHandler::instance.get(), tracker);
    EXPECT_EQ(GameObject::findObjectsOfType<LaunchNotification>().size(), 1u);
    load("Level2");
    EXPECT_EQ(LaunchNotification::instance.get(), first) << "kept across loads";
}

TEST_F(NotificationTest, DeletePrefsErasesStoredProgressAtStart) {
    Prefs::setInt(keys::playerStats(2), 3);
    keys::money.set(500);
    sceneRoster() = {{}, {}};
    ConstructionScope building;
    GameObject* holder = GameObject::create("LaunchNotification");
    auto* n = holder->addComponent<LaunchNotification>();
    // This has to be set while the scope still holds back the start-up that reads it.
    n->deletePrefs = true;
    Engine::endConstruction();
    // Opens construction again so that the scope's own end has something to close.
    Engine::beginConstruction();
    EXPECT_FALSE(Prefs::hasKey(keys::money));
    EXPECT_FALSE(Prefs::hasKey(keys::playerStats(2)));
    EXPECT_TRUE(log.contains("Deleted Prefs"));
}

TEST_F(NotificationTest, NoRosterMeansNoChecks) {
    start({{}, {UT::Jump_X_times, 0}});
    // A need of 0 jumps would be met at the first check, so a missing banner can only come from
    // the missing list.
    destroy(PlayerList::instance.get());
    Engine::runGameSeconds(2, frame);
    EXPECT_FALSE(bannerShown());
    EXPECT_FALSE(log.contains("UnlockNewPlayer"));
}

// The streak tracker's day, the notification canvas and the reward panel
// working through their events, in scenes laid out as the game's are.
TEST_F(NotificationTest, TheThirdStreakDayShowsItsBannerAndItsDaysTopsAlertOnTheNextScene) {
    WallClock::setFixed(DateTime(2026, 3, 12, 10, 0, 0));
    keys::previousDateTime.set(DateTime(2026, 3, 10, 9, 0, 0).toText());
    keys::consecutiveDay.set(2);
    // Day 2 is already claimed, so the panel stays shut until the tracker reaches day 3.
    keys::receivedRewardDayNum.set(2);
    withDayParts() = true;
    start({{}, {UT::Unlock_with_X_consecutive_days, 3}, {UT::Unlock_with_X_consecutive_days, 4}}, "FirstScene");
    load("Level1");
    EXPECT_FALSE(panelShown()) << "day 2 is claimed";
    EXPECT_FALSE(bannerShown());

    // The tracker looks at the day about a second after the scene loads, which is why nothing was
    // on show just before.
    Engine::runGameSeconds(1.1f, frame);
    EXPECT_EQ(PlayerPresfManager::consecutiveDay.get(), 3);
    EXPECT_TRUE(bannerShown());
    EXPECT_EQ(notes().notificationDisText->text, "3rd Consecutive Day...");
    EXPECT_EQ(notes().notificationDayText->text, "3");
    EXPECT_TRUE(panelShown()) << "the new day's reward is offered at once";
    EXPECT_EQ(panel()->rewardCoins, 50);

    load("Level2");
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(notes().name_unlockAler_Text->text, "Top2");
    EXPECT_EQ(status(2), 2);
    // Below 1 covers both a stored 0 and the fallback -9: not unlocked either way.
    EXPECT_LT(status(3), 1) << "four days are not yet played";
    // The waiting top's alert takes this load, and the reward panel is not opened over it.
    EXPECT_FALSE(panelShown()) << "no reward while a top waits";
}

TEST_F(NotificationTest, TheRewardPanelOpensOnTheLoadsTheNotificationsAllow) {
    const DateTime today(2026, 3, 10, 18, 0, 0);
    WallClock::setFixed(today);
    keys::previousDateTime.set(today.toText()); // day 1, not yet claimed
    // This waiting top keeps the unclaimed day's panel shut on the first level load.
    Prefs::setInt(keys::playerStats(2), 1);     // its alert still to come
    withDayParts() = true;
    start({{}, {UT::Jump_X_times, 50}}, "FirstScene");
    load("Level1");
    ASSERT_TRUE(alertShown());
    EXPECT_FALSE(panelShown());
    notes().DeactiveUnlockAlert();
    Engine::runGameSeconds(1.5f, frame); // past the day check, which finds nothing new
    // Closing the alert does not open the panel; the reward is offered only on a later load with
    // nothing waiting.
    EXPECT_FALSE(panelShown());

    load("Level2");
    EXPECT_TRUE(panelShown());
    EXPECT_TRUE(log.contains("Reward"));
    // Gives the panel time to open before the claim; the longer run after the claim lets it pay
    // out and close.
    Engine::runGameSeconds(0.6f, frame);
    panel()->ClaimReward();
    Engine::runGameSeconds(2.2f, frame);
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(keys::money.get(), 10);
    EXPECT_EQ(LaunchNotification::countMainScreenEntry, 0) << "the close restarts the count";

    // The claimed day's message could already be in the log, so it is emptied before the loads
    // that look for it.
    log.clear();
    load("Level1");
    EXPECT_FALSE(log.contains("alereadyRewarded")) << "the first load after the close asks nothing";
    load("Level2");
    // The second load after the close does ask again, finds day 1 claimed and leaves the panel
    // shut.
    EXPECT_TRUE(log.contains("alereadyRewarded 1d 1"));
    EXPECT_FALSE(panelShown());
}

} // namespace
