// The two views of a level scene, on the real level scene through the game harness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/interface/LevelInterface.h"
#include "core/AutomatedBikeMovementScript.h"
#include "core/GameManager.h"
#include "core/GlobalValues.h"
#include "core/SceneViewManager.h"
#include "core/SelectedPlayerInitializer.h"
#include "core/SoundManager.h"
#include "core/StoredKeys.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "player/MovementController.h"
#include "testing/GameHarness.h"
#include "ui/UIManager.h"

using namespace spin;

namespace {
// Runs whole games through the harness to check how a level scene moves between its home view and
// gameplay. The stored home value links one scene to the next: a result or pause button stores 1
// and the next scene opens in the home view, while 0 opens it straight into gameplay. Play makes
// the same change inside a running scene, carrying over the top's sideways place. The checks read
// the singletons of the current scene, which have to be fetched again after a reload. Timed
// effects are checked shortly before and shortly after they are due.
Transform& top() {
    return MovementController::instance->transform();
}

// A missing hand, animation or state gives -1, so it can pass neither as a frozen hand (0) nor as
// a moving one (above 0).
float handSpeed(const Ref<GameObject>& hand) {
    if (!hand) return -1;
    auto* anim = hand->getComponent<Animation>();
    AnimationState* s = anim ? anim->state("HandAnim") : nullptr;
    return s ? s->speed : -1;
}

// The clip must be playing as well as set, since a stopped source can still hold the right clip.
bool musicPlaying(const char* name) {
    SoundManager* sm = SoundManager::instance.get();
    if (!sm || !sm->musicAudio || !sm->musicAudio->isPlaying()) return false;
    return sm->musicAudio->clip && sm->musicAudio->clip->name() == name;
}
} // namespace

TEST(SceneViewManager, FreshInstallOpensTheFirstLevelInTheHomeView) {
    GameHarness game;
    ASSERT_TRUE(game.startGame());
    EXPECT_EQ(game.sceneName(), "Level1");
    game.step(3);
    SceneViewManager* views = SceneViewManager::instance.get();
    ASSERT_NE(views, nullptr);
    EXPECT_EQ(views->showMainScreen, 1);
    EXPECT_FALSE(GlobalValues::gameStarted);
    EXPECT_FALSE(views->Manager->activeSelf());
    EXPECT_TRUE(UIManager::instance->mainScreenCanvas->activeInHierarchy());
    EXPECT_FALSE(UIManager::instance->gamePlayCanvas->activeInHierarchy());
    EXPECT_TRUE(game.hasButton(buttons::PLAY));
    // The home view stores 0, so that a reload from here opens straight into gameplay.
    EXPECT_EQ(keys::home.get(-1), 0);
    // The top runs on the starting roads, far from the race.
    EXPECT_GT(top().position().z, 3000);
    // Both must be the same object, not just two points at the same place.
    EXPECT_EQ(MovementController::instance->startPoint.get(), views->dummyInitialPoint.get());
}

TEST(SceneViewManager, PlayWithTheTopAtSevenStartsTheRunAtSeven) {
    GameHarness game;
    keys::receivedRewardDayNum.set(1); // today's reward already taken: no panel over Play
    ASSERT_TRUE(game.startGame());
    game.runSeconds(1);
    const Vec3 p = top().position();
    // Only x is changed, so the top keeps its height and its place along the road.
    top().setPosition({7, p.y, p.z});
    if (auto* body = top().gameObject().getComponent<Rigidbody>()) {
        Vec3 v = body->velocity();
        // The sideways speed is cleared so that the next step does not carry the top away from 7
        // before its place is remembered.
        body->setVelocity({0, v.y, v.z});
    }
    game.step(); // the home view keeps the top's last place
    EXPECT_NEAR(SceneViewManager::instance->tempPlayerPos.x, 7, 1e-3f);

    ASSERT_TRUE(game.click(buttons::PLAY));
    SceneViewManager* views = SceneViewManager::instance.get();
    EXPECT_TRUE(GlobalValues::gameStarted);
    EXPECT_TRUE(views->spinnerStartFlag);
    EXPECT_TRUE(views->Manager->activeSelf());
    EXPECT_TRUE(UIManager::instance->gamePlayCanvas->activeInHierarchy());
    // The 7 is followed along its whole path: the remembered place, the start point in this scene,
    // the start point the movement controller uses, and the top itself.
    EXPECT_NEAR(views->tempBikeStPt.x, 7, 1e-3f);
    EXPECT_NEAR(views->bikeStartPoint->position().x, 7, 1e-3f);
    EXPECT_NEAR(MovementController::instance->startPoint->position().x, 7, 1e-3f);
    EXPECT_NEAR(top().position().x, 7, 0.2f);
    EXPECT_LT(top().position().z, 0); // at the gameplay start, before the level
    EXPECT_TRUE(musicPlaying("BgMusic"));
    // Play also turns off the script that steers the top in the home view.
    EXPECT_FALSE(AutomatedBikeMovementScript::instance->enabled());
}

TEST(SceneViewManager, HandsFreezeOneSecondAfterTheHomeViewAndGoTwoSecondsAfterPlay) {
    GameHarness game;
    keys::receivedRewardDayNum.set(1); // today's reward already taken: no panel over Play
    ASSERT_TRUE(game.startGame());
    MovementController* mc = MovementController::instance.get();
    // 0.9 seconds and then 0.2 more put the checks at 0.9 and 1.1, on either side of the
    // one-second freeze.
    game.runSeconds(0.9f);
    EXPECT_GT(handSpeed(mc->animObject), 0);
    EXPECT_GT(handSpeed(mc->animObject2), 0);
    game.runSeconds(0.2f);
    EXPECT_EQ(handSpeed(mc->animObject), 0);
    EXPECT_EQ(handSpeed(mc->animObject2), 0);

    ASSERT_TRUE(game.click(buttons::PLAY));
    // The hands were frozen at 0, so Play has to set the speed back to 1 as well as show them.
    EXPECT_EQ(handSpeed(mc->animObject), 1);
    EXPECT_TRUE(mc->animObject->activeSelf());
    // The wait counts from the click on Play: still shown at 1.9 seconds, gone at 2.1.
    game.runSeconds(1.9f);
    EXPECT_TRUE(mc->animObject->activeSelf());
    EXPECT_TRUE(mc->animObject2->activeSelf());
    game.runSeconds(0.2f);
    EXPECT_FALSE(mc->animObject->activeSelf());
    EXPECT_FALSE(mc->animObject2->activeSelf());
}

TEST(SceneViewManager, RestartReopensStraightIntoGameplayWithTheMusic) {
    GameHarness game;
    keys::receivedRewardDayNum.set(1); // today's reward already taken: no panel over Play
    ASSERT_TRUE(game.startGame());
    game.runSeconds(0.5f);
    ASSERT_TRUE(game.click(buttons::PLAY));
    game.runSeconds(0.5f);
    GameManager::instance->GameOver();
    // The game over screen does not have to be up as soon as GameOver returns, so time is run
    // before looking for it and its restart button.
    game.runSeconds(2.2f);
    ASSERT_TRUE(UIManager::instance->gameOverScreen->activeInHierarchy());
    ASSERT_TRUE(game.click(buttons::RESTART));
    EXPECT_EQ(keys::home.get(-1), 0);
    game.step(3);
    EXPECT_EQ(game.sceneName(), "Level1");
    // Fetched after the restart, because the reload replaces the manager of the old scene.
    SceneViewManager* views = SceneViewManager::instance.get();
    ASSERT_NE(views, nullptr);
    EXPECT_EQ(views->showMainScreen, 0);
    EXPECT_TRUE(GlobalValues::gameStarted);
    EXPECT_TRUE(views->Manager->activeSelf());
    EXPECT_TRUE(UIManager::instance->gamePlayCanvas->activeInHierarchy());
    // The flag is static and outlives the reload, so it has to be cleared again by the time the
    // new run is on.
    EXPECT_FALSE(SelectedPlayerInitializer::restartFlag);
    EXPECT_TRUE(musicPlaying("BgMusic"));
    // After a restart the hands are already hidden within three steps, without the two seconds
    // they stay after Play.
    EXPECT_FALSE(MovementController::instance->animObject->activeSelf());
}

TEST(SceneViewManager, ResultAndPauseButtonsReopenTheNextSceneInTheHomeView) {
    struct Case {
        const char* name;
        bool complete; // reach level complete, else game over
        bool pause;    // press pause first (the run goes on)
        const char* button;
        const char* scene; // the scene that opens
    };
    const Case cases[] = {
        {"collect and continue", true, false, buttons::LC_COLLECT, "Level2"},
        {"level complete home", true, false, buttons::LC_HOME, "Level2"},
        {"game over collect", false, false, buttons::COLLECT, "Level1"},
        {"pause home", false, true, buttons::PAUSE_HOME, "Level1"},
    };
    // Each case starts from a reset engine and its own harness, so the scene or stored home value
    // one case ends with does not decide the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::reset();
        GameHarness game;
        keys::receivedRewardDayNum.set(1); // today's reward already taken: no panel over Play
        ASSERT_TRUE(game.startGame());
        game.runSeconds(0.5f);
        ASSERT_TRUE(game.click(buttons::PLAY));
        game.runSeconds(0.5f);
        // Pausing needs no wait before its home button is pressed, while both result branches run
        // time first so that their buttons are up.
        if (c.pause) {
            ASSERT_TRUE(game.click(buttons::PAUSE));
        } else if (c.complete) {
            // The top never drives to the end in this test, so the flag is set by hand before
            // LevelComplete is called.
            MovementController::instance->isLevelComplete = true;
            GameManager::instance->LevelComplete();
            game.runSeconds(1.2f);
        } else {
            GameManager::instance->GameOver();
            game.runSeconds(2.2f);
        }
        ASSERT_TRUE(game.click(c.button));
        // This is the value that makes the next scene open in the home view; a restart stores 0
        // instead.
        EXPECT_EQ(keys::home.get(-1), 1);
        // Waits for the manager as well as the scene name, since the checks below go through its
        // instance.
        ASSERT_TRUE(game.runUntil([&] { return game.sceneName() == c.scene && SceneViewManager::instance; }, 2));
        game.step(2);
        EXPECT_EQ(SceneViewManager::instance->showMainScreen, 1);
        EXPECT_FALSE(GlobalValues::gameStarted);
        EXPECT_TRUE(UIManager::instance->mainScreenCanvas->activeInHierarchy());
    }
}

TEST(AutomatedBikeMovementScript, TheTopWeavesAcrossTheRoadWhileTheHandFollows) {
    GameHarness game;
    ASSERT_TRUE(game.startGame());
    AutomatedBikeMovementScript* self = AutomatedBikeMovementScript::instance.get();
    ASSERT_NE(self, nullptr);
    // 2.9 and then 3.1 seconds lie on either side of the moment the weaving begins. Until then the
    // top stays near the middle of the road.
    game.runSeconds(2.9f);
    EXPECT_FALSE(self->move);
    EXPECT_NEAR(top().position().x, 0, 0.05f);
    game.runSeconds(0.2f);
    EXPECT_TRUE(self->move);

    // All four start at 0, so the limits below are reached only if the top and the hand really
    // move to both sides.
    float minX = 0, maxX = 0, minHand = 0, maxHand = 0;
    // 1200 steps give the top time to pass 12 on both sides, while each step checks that it never
    // goes beyond 13.5.
    for (int i = 0; i < 60 * 20; ++i) {
        game.step();
        const float x = top().position().x;
        EXPECT_LE(std::fabs(x), 13.5f);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        // The hand is measured in its own parent's space, so its range of more than 100 is not
        // comparable with the road's 12.
        const float h = self->helpHand->localPosition().x;
        minHand = std::min(minHand, h);
        maxHand = std::max(maxHand, h);
    }
    EXPECT_LT(minX, -12);
    EXPECT_GT(maxX, 12);
    EXPECT_LT(minHand, -100);
    EXPECT_GT(maxHand, 100);
    EXPECT_FALSE(GlobalValues::gameStarted);
}
