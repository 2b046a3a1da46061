// The HUD and the result screens: collecting the run's money (plain, or
// doubled by a rewarded video), the multiplier bar and its statistics, crown
// progress, pause and the buttons that leave the screen.
#include "boss/BossFight.h"
#include "core/SelectedPlayerInitializer.h"
#include "core/StoredKeys.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Outline.h"
#include "player/MovementController.h"
#include "tests/ui/HudFixture.h"

using namespace hudtest;

namespace {

// The boss's third hit raises its death flag for a moment, as the boss's dash volume does.
void beatTheBoss() {
    // The flag is up for exactly one frame. The tests open the level-complete screen after it has
    // dropped again, so the win has to be noticed and remembered during that frame.
    BossFight::bossDiedFlag = true;
    Engine::runFrames(1);
    BossFight::bossDiedFlag = false;
}

// A run that ended with `earned` on the result screen and `balance` in the purse.
void endRun(int earned, int balance) {
    // Both the plain and the doubled amount are set by hand, because no money is really collected
    // in these runs: endRun(40, 10) leaves 10 in the purse, 40 to collect and 80 to collect
    // through a video.
    ScoreManager::instance->TotalEarnings(balance);
    ScoreManager::instance->finalScore = earned;
    ScoreManager::instance->doubleScore = 2 * earned;
}

} // namespace

// Three ways to be paid are tried on one result screen: two collects in a row, then a granted
// reward. Only the first may count, 100 + 50 = 150; a second plain collect would make it 200.
TEST_F(HudTest, CollectCreditsOnceEvenPressedTwiceOrRewardedAfter) {
    openRun(3);
    endRun(50, 100);
    ui().GameOverUI();
    int interstitials = 0;
    Subscription listener = JCBridge::OnLaunchAdInterstitial.subscribe([&] { ++interstitials; });

    ui().collectMoneyAndReturn();
    ui().collectMoneyAndReturn();
    // Setting the status stands in for the video's closing. The frame after it gives the HUD its
    // chance to react to the status.
    JCBridge::rewardVideoStatus = JCBridge::RewardVideoStatus::giveReward; // a video closed the same frame
    frames(1);
    listener.reset();
    EXPECT_EQ(keys::money.get(), 150);
    EXPECT_EQ(interstitials, 1) << "one interstitial for the one collect";
    // The reward has to be cleared even though it pays nothing here, or it would still be standing
    // for whatever reads the status next.
    EXPECT_EQ(JCBridge::rewardVideoStatus.get(), JCBridge::RewardVideoStatus::none)
        << "the reward was taken, and dropped";
    EXPECT_EQ(keys::home.get(-1), 1);
}

// The purse goes from 10 to 10 + 2 * 40 = 90 on both paths. They differ in the button pressed and
// in the scene that follows: the game-over card reloads level 3, the level-complete card goes on
// to level 4.
TEST_F(HudTest, RewardedDoublePaysTwiceTheRunOnceThenReloadsOrGoesOn) {
    struct Case {
        bool goOn;
        const char* nextScene;
    } cases[] = {{false, "Level3"}, {true, "Level4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goOn ? "continue" : "restart");
        // Both passes expect the same sums and start on level 3, so the engine, stored values,
        // input and scene list are set up anew before the run is opened.
        Engine::reset();
        Prefs::close();
        Input::install();
        useHudBuildList();
        openRun(3);
        endRun(40, 10);
        int videos = 0;
        Subscription listener = JCBridge::OnLaunchRewardVideoAd.subscribe([&] { ++videos; });
        if (c.goOn) {
            // The level is completed before its screen opens, as in a won run; this pass expects
            // level 4 to load next.
            LevelManager::instance->levelComplete();
            ui().LevelCompleteUI();
            ASSERT_TRUE(click(buttons::LC_COLLECT_DOUBLE));
        } else {
            ui().GameOverUI();
            ASSERT_TRUE(click(buttons::COLLECT_DOUBLE));
        }
        listener.reset();
        EXPECT_EQ(videos, 1);
        // The click only launches the video. The purse must stay at 10 until the reward status
        // arrives, otherwise closing the video early would still pay.
        EXPECT_EQ(score().totalEarnings, 10) << "nothing before the video has closed";

        JCBridge::rewardVideoStatus = JCBridge::RewardVideoStatus::giveReward;
        runUntilLoaded();
        EXPECT_EQ(SceneManager::activeSceneName(), c.nextScene);
        EXPECT_EQ(keys::money.get(), 90);
        EXPECT_EQ(keys::home.get(-1), 1);
        EXPECT_EQ(JCBridge::rewardVideoStatus.get(), JCBridge::RewardVideoStatus::none);
        // A few more frames in the newly loaded scene catch a reward that is still pending there:
        // paying it again would lift the 90 to 170.
        frames(5);
        EXPECT_EQ(keys::money.get(), 90) << "paid once";
    }
}

// Nothing to double, nothing offered: the x2 card shows only for a run that earned money.
TEST_F(HudTest, TheVideoDoubleIsOfferedOnlyForMoneyEarned) {
    struct Case {
        int earned;
        bool offered;
    };
    // The edge lies between 0 and 1: a single coin is enough for the offer. Both result screens
    // are opened in turn, since each has its own double button.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{40, true}}) {
        SCOPED_TRACE(c.earned);
        Engine::reset();
        Prefs::close();
        Input::install();
        useHudBuildList();
        openRun(3);
        endRun(c.earned, 10);
        ui().GameOverUI();
        EXPECT_EQ(shown(GameObject::find(buttons::COLLECT_DOUBLE)), c.offered);
        ui().LevelCompleteUI();
        EXPECT_EQ(shown(GameObject::find(buttons::LC_COLLECT_DOUBLE)), c.offered);
    }
}

// A refused reward must leave everything as it was: the purse at 5, the result screen open and the
// scene unchanged. The plain collect then still pays the single amount, 5 + 30 = 35.
TEST_F(HudTest, UnfinishedVideoPaysNothingAndKeepsTheScreen) {
    openRun(2);
    endRun(30, 5);
    ui().GameOverUI();
    ASSERT_TRUE(click(buttons::COLLECT_DOUBLE));
    JCBridge::rewardVideoStatus = JCBridge::RewardVideoStatus::dontGiveReward;
    // Waiting 30 frames rather than one also catches a payment or a scene change that comes late.
    frames(30);
    EXPECT_EQ(score().totalEarnings, 5);
    EXPECT_TRUE(shown(ui().gameOverScreen));
    EXPECT_EQ(SceneManager::activeSceneName(), "Level2");

    ASSERT_TRUE(click(buttons::COLLECT)) << "the screen's buttons still work";
    EXPECT_EQ(keys::money.get(), 35);
}

TEST_F(HudTest, ResultTextsFollowTheRunWhileItLasts) {
    openRun(2);
    endRun(45, 300);
    score().setBestScore(120);
    // One frame is enough for the result texts to pick up the new values; the test calls no update
    // method for them.
    frames(1);
    EXPECT_EQ(ui().finalScore->text, "$45");
    EXPECT_EQ(ui().lcEarnedMoney->text, "$45");
    EXPECT_EQ(ui().finalScoreDouble->text, "$90");
    EXPECT_EQ(ui().lcEarnedMoney2->text, "$90");
    EXPECT_EQ(ui().totalMoney->text, "$300");
    EXPECT_EQ(ui().lcTotalMoney->text, "$300");
    EXPECT_EQ(ui().bestScore->text, "BEST : 120");
    // The running score differs from the result texts in this test: it is refreshed by an explicit
    // call, with no frame run in between.
    score().totalScore = 17;
    ui().UpdateScoreText();
    EXPECT_EQ(ui().scoreText->text, "$17");

    // With the run flag down the texts freeze, so the 99 written here must not replace the $45
    // already shown.
    GlobalValues::gameStarted = false;
    score().finalScore = 99;
    frames(1);
    EXPECT_EQ(ui().finalScore->text, "$45") << "only kept current during a run";
}

// With two hits per step each collect adds half a bar to the resting 0.1: first 0.6, then 1.1,
// which reads as a full 1.0. The second hit also raises the multiplier from 1 to 2 and shows the
// blast.
TEST_F(HudTest, MultiplierBarFillsByHalvesBlastsAndEmptiesASecondLater) {
    openRun(1);
    ASSERT_EQ(ui().hitsToIncrementMul, 2) << "the game manager passes its value";
    Image& bar = *ui().multiplierFillBar;
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.1f);
    EXPECT_FALSE(shown(ui().mulIncrementBlast));

    GameManager::instance->collected();
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.6f);
    GameManager::instance->collected();
    EXPECT_FLOAT_EQ(bar.fillAmount(), 1.0f);
    EXPECT_TRUE(shown(ui().mulIncrementBlast));
    EXPECT_EQ(score().multiplier, 2);

    // The two waits bracket the one-second reset: after 0.9 s the bar is still full, after 1.1 s
    // it is back at 0.1 and the blast is hidden.
    Engine::runGameSeconds(0.9f);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 1.0f);
    Engine::runGameSeconds(0.2f);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.1f);
    EXPECT_FALSE(shown(ui().mulIncrementBlast));
}

TEST_F(HudTest, MissingBlastOnlyLogsAndTheBarStillResets) {
    openRun(1);
    destroy(ui().mulIncrementBlast.get());
    // The frame lets the destruction take effect before the bar code looks for the blast object.
    frames(1);
    ui().fillMultiplierBar();
    ui().fillMultiplierBar();
    // The reset is called directly here, without the game manager. A missing effect may cost a log
    // line, but it must not keep the delayed reset from running.
    ui().resetFillBar();
    EXPECT_TRUE(log.contains("multiplier blast effect is missing"));
    Engine::runGameSeconds(1.1f);
    EXPECT_FLOAT_EQ(ui().multiplierFillBar->fillAmount(), 0.1f);
}

TEST_F(HudTest, EachMultiplierStatisticCountsOncePerStreak) {
    openRun(1);
    // The counter is static and may already hold a value, so the checks compare with this starting
    // point instead of with zero.
    const int x3 = GameStatistics::Reach_X3_Speed_X_Times;
    auto collect = [](int n) {
        for (int i = 0; i < n; ++i) GameManager::instance->collected();
        // The statistic is noticed in the HUD's per-frame work rather than inside collected(),
        // hence the frame after the hits. Two hits make one step, so four hits climb from x1 to
        // x3.
        Engine::runFrames(1);
    };
    collect(4); // x3
    EXPECT_EQ(score().multiplier, 3);
    EXPECT_EQ(GameStatistics::Reach_X3_Speed_X_Times, x3 + 1);
    // The multiplier is lowered by hand without ending the streak, so the flag for x3 stays up and
    // the climb back from 2 to 3 adds nothing.
    score().multiplier = 2; // dips and climbs back within the same streak
    frames(1);
    collect(2);
    EXPECT_EQ(score().multiplier, 3);
    EXPECT_EQ(GameStatistics::Reach_X3_Speed_X_Times, x3 + 1) << "the same streak counts once";

    // More than five seconds without a hit drop the multiplier to 1 and lower the flag, which is
    // what allows the next climb to x3 to count.
    Engine::runGameSeconds(5.2f); // the streak runs out
    EXPECT_EQ(score().multiplier, 1);
    EXPECT_FALSE(ui().x3Flag);
    collect(4);
    EXPECT_EQ(GameStatistics::Reach_X3_Speed_X_Times, x3 + 2) << "a new streak counts again";
    // The count must reach the stored value as well as the one in memory.
    EXPECT_EQ(Prefs::getInt(keys::reachX3SpeedXTimes), x3 + 2);
}

TEST_F(HudTest, MultiplierTextIsStyledByItsValue) {
    openRun(1);
    struct Case {
        int m;
        Color outline;
        bool animated;
        int x5, x7; // statistic increments
    } cases[] = {
        {1, Color::rgb255(154, 2, 5, 180), false, 0, 0},   {2, Color::rgb255(154, 2, 5, 180), true, 0, 0},
        {4, Color::rgb255(0, 0, 0, 180), true, 0, 0},      {5, Color::rgb255(245, 200, 50, 180), true, 1, 0},
        {6, Color::rgb255(245, 200, 50, 180), true, 1, 0}, {7, Color::rgb255(245, 200, 50, 180), true, 1, 1},
        {1, Color::rgb255(154, 2, 5, 180), false, 1, 1},
    };
    // The last two columns of the table are totals since this point, not steps per row. Going 5,
    // 6, 7 counts x5 once and x7 once, and the final row at 1 keeps both totals.
    const int x5 = GameStatistics::Reach_X5_Speed_X_Times, x7 = GameStatistics::Reach_X7_Speed_X_Times;
    Text& text = *ui().FlyingTimeText;
    Outline& outline = *text.gameObject().getComponent<Outline>();
    Animator& beat = *text.gameObject().getComponent<Animator>();
    // The rows share one scene and build on each other, so their order matters: reordering them
    // changes the expected totals.
    for (const Case& c : cases) {
        score().multiplier = c.m;
        frames(1);
        EXPECT_EQ(text.text, "x" + std::to_string(c.m));
        EXPECT_EQ(outline.effectColor, c.outline) << c.m;
        EXPECT_EQ(beat.enabled(), c.animated) << c.m;
        EXPECT_EQ(GameStatistics::Reach_X5_Speed_X_Times - x5, c.x5) << c.m;
        EXPECT_EQ(GameStatistics::Reach_X7_Speed_X_Times - x7, c.x7) << c.m;
    }
    // Above the orange value the colour moves over many frames: after one frame some green is
    // left, after 200 it is practically gone.
    score().multiplier = 6;
    frames(1);
    EXPECT_GT(text.color.g, 0.0f) << "red is eased toward, not jumped to";
    frames(200);
    EXPECT_NEAR(text.color.g, 0.0f, 1e-3);
    score().multiplier = 4;
    // At 4 the orange is set exactly within one frame, unlike the eased colours at 6 and 3, so
    // this check needs no tolerance.
    frames(1);
    EXPECT_EQ(text.color, Color::rgb255(255, 100, 0, 255));
    score().multiplier = 3;
    frames(200);
    EXPECT_NEAR(text.color.b, Color::yellow().b, 1e-3);
}

// Each normal level takes 20 miles off a start of 100, giving 80 after level 1 and 0 after level
// 5. The stored progress carries over from one opened run to the next, so the levels have to be
// played in order.
TEST_F(HudTest, CrownProgressCountsDownFiveLevelsThenTheBossAwardsTheCrown) {
    // A fresh install: levels 1 to 5 are normal, level 6 is the boss of the bronze crown.
    const int expectedMiles[] = {80, 60, 40, 20, 0};
    for (int level = 1; level <= 5; ++level) {
        openRun(level);
        // Clearing the log makes every level produce the achievement line itself, instead of
        // passing on the one left by the level before.
        log.clear();
        ui().LevelCompleteUI();
        EXPECT_EQ(ui().milesText->text, "YOU ARE " + std::to_string(expectedMiles[level - 1]) +
                                            " MILES AWAY FROM BRONZE CROWN FROM WARNEY SPINNER");
        EXPECT_TRUE(log.contains("achievment 0"));
        EXPECT_EQ(keys::milesCount.get(0), expectedMiles[level - 1]);
        EXPECT_TRUE(shown(ui().DragonImgObj));
        EXPECT_EQ(ui().DragonImgObj->getComponent<Image>()->sprite, ui().DragonImg[0]);
    }
    openRun(6);
    EXPECT_EQ(ui().DragonInstructionText[0]->text, "Reach Warney, Dash him for ");
    EXPECT_EQ(ui().DragonInstructionText[1]->text, "Bronze Crown");
    EXPECT_TRUE(shown(ui().DragonInstructionText[0]->gameObject()));
    // The boss has to die before the screen opens, as the screen decides between the award and the
    // progress line when it is called.
    beatTheBoss();
    ui().LevelCompleteUI();
    EXPECT_EQ(ui().milesText->text, "YOU ACHIEVED BRONZE CROWN");
    EXPECT_EQ(ui().achievementText->text, "FROM WARNEY SPINNER");
    EXPECT_FALSE(shown(ui().DragonInstructionText[0]->gameObject()));
    // The award moves the crown index from 0 to 1 and refills the miles to 100 for the next crown.
    EXPECT_EQ(keys::achievementCount.get(), 1);
    EXPECT_EQ(keys::milesCount.get(0), 100);
}

// Reaching level 6 is not enough for a crown: the boss's death flag is never raised here, so the
// progress line is shown and the crown index stays 0. The miles stop at 0 rather than going on to
// -20.
TEST_F(HudTest, ABossLevelWonWithoutTheBossDyingAwardsNoCrown) {
    // From 20 the progress reaches 0; from 0 (a boss-numbered level without a boss) it stays there.
    for (const int miles : {20, 0}) {
        Engine::reset();
        Prefs::close();
        Input::install();
        useHudBuildList();
        // The miles are written after the stored values are closed and before the run opens, so
        // the run starts from this number.
        keys::milesCount.set(miles);
        openRun(6);
        frames(1);
        ui().LevelCompleteUI();
        EXPECT_EQ(keys::achievementCount.get(), 0);
        EXPECT_EQ(keys::milesCount.get(), 0) << miles;
        EXPECT_EQ(ui().milesText->text, "YOU ARE 0 MILES AWAY FROM BRONZE CROWN FROM WARNEY SPINNER") << miles;
    }
}

// Crown indices run from 0 to 5. Awarding the last one stores 0 again, yet the texts and the
// portrait must still be those of index 5, so the screen has to use the index from before the
// wrap.
TEST_F(HudTest, EmeraldCrownAwardWrapsTheCrownIndexToZero) {
    keys::achievementCount.set(5);
    openRun(6);
    EXPECT_EQ(ui().DragonInstructionText[1]->text, "Emerald Crown");
    beatTheBoss();
    ui().LevelCompleteUI();
    EXPECT_EQ(ui().milesText->text, "YOU ACHIEVED EMERALD CROWN");
    EXPECT_EQ(ui().achievementText->text, "FROM BANSHEY SPINNER");
    EXPECT_EQ(ui().milesText->fontSize, 30);
    EXPECT_EQ(ui().achievementText->fontSize, 33);
    EXPECT_EQ(RectTransform::of(ui().milesText->gameObject()).anchoredPosition(), Vec2(145, 45));
    EXPECT_EQ(ui().DragonImgObj->getComponent<Image>()->sprite, ui().DragonImg[5]);
    // The fallback of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(keys::achievementCount.get(-1), 0);
}

// The crown lines of the level-complete card, for every crown on its boss
// level and for a normal level's progress line: inside the crown box, clear
// of the portrait, and tall enough for their wrapped lines.
TEST_F(HudTest, TheCrownLinesFitTheirCard) {
    // Crowns 0 to 5 are checked as awards on boss level 6. The extra pass at -1 checks the
    // progress line instead: level 1 with crown index 3 and no boss beaten.
    for (int crown = -1; crown < 6; ++crown) {
        SCOPED_TRACE(crown);
        keys::achievementCount.set(crown < 0 ? 3 : crown);
        openRun(crown < 0 ? 1 : 6);
        if (crown >= 0) beatTheBoss();
        ui().LevelCompleteUI();
        // The layout is brought up to date first, because the rectangles read below have to belong
        // to the texts just set.
        Canvas::updateLayouts();
        GameObject* box = GameObject::find("CrownProgress");
        ASSERT_TRUE(box);
        const Rect card = RectTransform::of(*box).worldBounds();
        const Rect portrait = RectTransform::of(*ui().DragonImgObj).worldBounds();
        for (Text* t : {ui().milesText.get(), ui().achievementText.get()}) {
            // A line without text has nothing to fit and is skipped.
            if (t->text.empty()) continue;
            const Rect r = RectTransform::of(t->gameObject()).worldBounds();
            EXPECT_GE(r.x, card.x) << t->text;
            EXPECT_LE(r.x + r.width, card.x + card.width) << t->text << " runs past the card";
            EXPECT_GE(r.y, card.y) << t->text;
            EXPECT_LE(r.y + r.height, card.y + card.height) << t->text;
            // The portrait stands to the left of the lines, so a line has to begin at or beyond
            // the portrait's right edge.
            EXPECT_GE(r.x, portrait.x + portrait.width) << t->text << " over the portrait";
            // This compares the height the wrapped text needs with the height of its own box; the
            // half unit absorbs rounding.
            EXPECT_LE(t->preferredHeight(), RectTransform::of(t->gameObject()).rect().height + 0.5f) << t->text;
        }
    }
}

TEST_F(HudTest, NormalLevelHidesTheBossLinesAndEveryLevelHidesBossAndRankPanels) {
    for (int level : {1, 6}) {
        openRun(level);
        EXPECT_EQ(shown(ui().DragonInstructionText[0]->gameObject()), level == 6) << level;
        EXPECT_EQ(shown(ui().DragonInstructionText[1]->gameObject()), level == 6) << level;
        EXPECT_FALSE(shown(ui().BossDamageBarObj)) << level;
        EXPECT_FALSE(shown(ui().RankPalletsObj)) << level;
        // The button's own switch is tested here, not its visibility: a button hidden merely by a
        // closed parent would show up as soon as that parent opened.
        for (auto& b : ui().videoButtons) EXPECT_FALSE(b->gameObject().activeSelf()) << level;
    }
}

TEST_F(HudTest, PauseStopsTimeAndMusicAndContinueBringsThemBack) {
    openRun(2);
    SoundManager::PlayMusic("BgMusic");
    // Going through the real button covers its wiring as well as the pause itself.
    ASSERT_TRUE(click(buttons::PAUSE));
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(GlobalValues::isPaused);
    EXPECT_TRUE(shown(ui().pauseScreen));
    EXPECT_FALSE(shown(ui().gameplayUI));
    EXPECT_FALSE(SoundManager::instance->musicAudio->isPlaying());

    // Pausing sets the time scale to 0, so a button that waited for game time would never answer
    // and the run could not be resumed.
    ASSERT_TRUE(click(buttons::CONTINUE)) << "buttons answer at time scale 0";
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(GlobalValues::isPaused);
    EXPECT_FALSE(shown(ui().pauseScreen));
    EXPECT_TRUE(shown(ui().gameplayUI));
    EXPECT_TRUE(SoundManager::instance->musicAudio->isPlaying());
}

TEST_F(HudTest, EscapePausesARunAndResumesIt) {
    openRun(2);
    Input::injectKeyDown(SDL_SCANCODE_ESCAPE);
    frames(1);
    // The key is released, with a frame of its own, before the second press; otherwise that press
    // would be the same key still held down and not a new one.
    Input::injectKeyUp(SDL_SCANCODE_ESCAPE);
    frames(1);
    EXPECT_TRUE(shown(ui().pauseScreen));
    Input::injectKeyDown(SDL_SCANCODE_ESCAPE);
    frames(1);
    Input::injectKeyUp(SDL_SCANCODE_ESCAPE);
    frames(1);
    EXPECT_FALSE(shown(ui().pauseScreen));
    EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(HudTest, PauseIsIgnoredOnceTheLevelIsCompleteOrTheTopIsDead) {
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which == 0 ? "level complete" : "dead");
        Engine::reset();
        Input::install();
        useHudBuildList();
        openRun(2);
        // The player is added after the run is opened, and one of its two flags is raised per
        // pass. Either flag alone must be enough to make pauseGame do nothing.
        auto* top = GameObject::create("Top")->addComponent<MovementController>();
        (which == 0 ? top->isLevelComplete : top->isDead) = true;
        ui().pauseGame();
        EXPECT_EQ(Time::timeScale, 1.0f);
        EXPECT_FALSE(GlobalValues::isPaused);
        EXPECT_FALSE(shown(ui().pauseScreen));
    }
}

// Only restart stores 0, the other four actions store 1. The scene shows which level number an
// action follows: restart, home and collect stay on level 4, while next level and collect and
// continue go to level 5.
TEST_F(HudTest, LeavingTheScreenStoresWhichViewTheNextSceneOpensIn) {
    struct Case {
        const char* name;
        void (UIManager::*action)();
        int home;
        const char* scene;
    } cases[] = {
        {"restart", &UIManager::restartButtonClicked, 0, "Level4"},
        {"home button", &UIManager::homeButtonPressed, 1, "Level4"},
        {"next level", &UIManager::nextLevelButtonClicked, 1, "Level5"},
        {"collect", &UIManager::collectMoneyAndReturn, 1, "Level4"},
        {"collect and continue", &UIManager::collectMoneyAndContinue, 1, "Level5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::reset();
        Prefs::close();
        Input::install();
        useHudBuildList();
        // The 7 is neither of the expected values, so an action that forgets to store the view
        // cannot pass.
        keys::home.set(7);
        openRun(4);
        // The stored level and the level manager's level are made to differ, 4 against 5, so that
        // the scene loaded reveals which of them was used.
        keys::currentLevel.set(4);
        LevelManager::instance->CurrentLevel = 5;
        // Time is stopped as it is on the pause screen; the next scene must load all the same.
        Time::timeScale = 0;
        (ui().*c.action)();
        // The view is checked before the load finishes, while it is still what the action itself
        // wrote.
        EXPECT_EQ(keys::home.get(-1), c.home);
        runUntilLoaded();
        EXPECT_EQ(SceneManager::activeSceneName(), c.scene);
        EXPECT_FALSE(GlobalValues::isPaused);
    }
}

TEST_F(HudTest, RestartAsksTheNextSceneToStartTheRunAtOnce) {
    openRun(3);
    // Restarting from the pause screen has to lift the pause too, or the flag would follow into
    // the next run.
    ui().pauseGame();
    ui().restartButtonClicked();
    EXPECT_TRUE(SelectedPlayerInitializer::restartFlag);
    EXPECT_FALSE(GlobalValues::isPaused);
}

// With no level stored to return to, home falls back on the scene that is open, here level 7.
TEST_F(HudTest, HomeWithoutAStoredLevelReloadsThisScene) {
    openRun(7);
    ui().homeButtonPressed();
    runUntilLoaded();
    EXPECT_EQ(SceneManager::activeSceneName(), "Level7");
}

TEST_F(HudTest, FloatingPointsRiseUnderTheHudAndAreGoneWithinTwoSeconds) {
    openRun(2);
    auto* top = GameObject::create("Top")->addComponent<MovementController>();
    top->setEnabled(false); // no run of its own; only its landing flag is read
    top->pointsGiven = true;
    ui().showBonus(84);
    Transform* hud = &ui().gameplayUI->transform();
    // The bonus text is found as the last child of the gameplay UI, so this lookup has to come
    // straight after showBonus, before anything else is added there.
    Text* bonus = hud->child(hud->childCount() - 1)->gameObject().getComponent<Text>();
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->text, "$84");
    // The reference lets the later checks accept either outcome, the object being gone or merely
    // switched off.
    Ref<GameObject> obj = &bonus->gameObject();
    EXPECT_TRUE(obj->activeSelf());
    // Hiding the text and clearing the landing flag are separate moments: at 1.7 s the text is
    // gone but the flag still stands, and by 1.9 s it is cleared.
    Engine::runGameSeconds(1.7f);
    EXPECT_FALSE(obj && obj->activeSelf()) << "faded out";
    EXPECT_TRUE(top->pointsGiven);
    Engine::runGameSeconds(0.2f);
    EXPECT_FALSE(top->pointsGiven) << "cleared when the text's time is up";
    // The next bonus shows the same text again, fully opaque and in its place.
    const float alpha = bonus->color.a;
    ui().showBonus(7);
    ASSERT_TRUE(obj && obj->activeSelf());
    EXPECT_EQ(bonus->text, "$7");
    EXPECT_GT(bonus->color.a, 0.9f) << "faded to " << alpha << " last time";
    // Half a second into the second showing the text must still be there, so nothing left over
    // from the first fade may hide it early.
    Engine::runGameSeconds(0.5f);
    EXPECT_TRUE(obj->activeSelf()) << "still fading";
}

TEST_F(HudTest, StoredNameGoesIntoTheNameField) {
    struct Case {
        const char* stored;
        const char* shown;
    } cases[] = {{"Mira", "Mira"}, {"You", ""}, {"", ""}};
    for (const Case& c : cases) {
        keys::playerName.set(c.stored);
        openLevel(1);
        EXPECT_EQ(ui().playerNameField->text(), c.shown) << c.stored;
    }
}

TEST_F(HudTest, ViewsSwapTheCanvases) {
    openLevel(1);
    // Each view is asked for explicitly, so the result does not depend on which canvas the level
    // opened with. Exactly one of the two may be visible after each call.
    ui().mainScreenUI();
    EXPECT_TRUE(shown(ui().mainScreenCanvas));
    EXPECT_FALSE(shown(ui().gamePlayCanvas));
    ui().gameScreenUI();
    EXPECT_FALSE(shown(ui().mainScreenCanvas));
    EXPECT_TRUE(shown(ui().gamePlayCanvas));
}

TEST_F(HudTest, CrownLinesAndFirstLetter) {
    openLevel(1);
    // The crown number counts from 0, so 3 is Platinum and 4 is Diamond. The same index picks the
    // opponent's name, and the three texts must agree on that pairing.
    const InstructionLines lines = ui().GetInstructionTextAt(3);
    EXPECT_EQ(lines.target, "Reach Waldo, Dash him for ");
    EXPECT_EQ(lines.crown, "Platinum Crown");
    EXPECT_EQ(UIManager::progressSuffix(4), " MILES AWAY FROM DIAMOND CROWN FROM BARNEY SPINNER");
    EXPECT_EQ(UIManager::awardLines(2)[0], "YOU ACHIEVED GOLD CROWN");
    EXPECT_EQ(UIManager::awardLines(2)[1], "FROM YODA SPINNER");
    EXPECT_EQ(UIManager::FirstLetterUpperCase("bilbo"), "Bilbo");
    EXPECT_EQ(UIManager::FirstLetterUpperCase(""), "");
}
