// A boss level as the renderer draws it: the damage bar over the road once
// the camera introduction ends, and the camera swung round on its pivot to
// look back at the boss after a miss. Written as PNGs into the build folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "RenderFixture.h"
#include "boss/BossFight.h"
#include "boss/MissedBossDashEffect.h"
#include "content/scenes/GameScenes.h"
#include "core/GlobalValues.h"
#include "core/SceneViewManager.h"
#include "core/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "testing/Autopilot.h"

using namespace spin;
namespace fs = std::filesystem;

namespace {
// The damage bar's red fill.
bool barRed(Color c) {
    return c.r > 0.85f && c.g < 0.4f && c.b < 0.4f;
}
// The boss's gold crown, lit or glowing.
bool crownGold(Color c) {
    return c.r > 0.8f && c.g > 0.55f && c.b < 0.35f;
}

// Pixels of a kind in the rows from y0 to y1 (fractions, from the top), across the whole width.
int count(const Pixels& img, float y0, float y1, bool (*pred)(Color)) {
    return test::countPixels(img, {0, y0, 1, y1}, pred);
}

class BossScreens : public test::ScreenTest {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("spin-boss-render-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        const fs::path levels = fs::path(defaultLevelsDir());
        for (int i = 1; i <= 5; ++i)
            fs::copy_file(levels / "level01.json", dir_ / ("level0" + std::to_string(i) + ".json"),
                          fs::copy_options::overwrite_existing);
        // The boss section alone (the shipped level has hazards before it).
        fs::copy_file(levels / ".." / "tests" / "boss" / "levels" / "boss06.json", dir_ / "level06.json",
                      fs::copy_options::overwrite_existing);
        HarnessOptions options;
        options.levelsDir = dir_.string();
        openScreen(options);
        if (HasFatalFailure()) return;
        keys::home.set(0);
        ASSERT_TRUE(game_->loadLevel(6));
        game_->step(2);
        ASSERT_TRUE(GlobalValues::gameStarted);
    }
    void TearDown() override {
        ScreenTest::TearDown();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Plays on without drawing (software GL makes each drawn frame costly)
    // until pred() holds, then draws one frame.
    bool runUndrawnUntil(const std::function<bool()>& pred, float maxSeconds) {
        Engine::removeSystem(renderer_.get());
        const bool held = game_->runUntil(pred, maxSeconds);
        Engine::addSystem(renderer_.get(), 1000);
        game_->step();
        return held;
    }

    fs::path dir_;
};
} // namespace

TEST_F(BossScreens, TheDamageBarShowsOnceTheIntroductionEnds) {
    const Pixels before = shot("screen-boss-start.png");
    EXPECT_EQ(count(before, 0.8f, 0.92f, barRed), 0) << "no bar before the introduction";
    Autopilot::install(AutopilotMode::Finish);
    ASSERT_TRUE(
        runUndrawnUntil([] { return BossFight::instance && BossFight::instance->damageSlider->activeSelf(); }, 40));
    const Pixels img = shot("screen-boss-fight.png");
    EXPECT_GT(count(img, 0.8f, 0.92f, barRed), 1500) << "the full bar above the banner";
}

TEST_F(BossScreens, AfterAMissTheCameraLooksBackAtTheBoss) {
    const float swingEnds = 1.2f;
    float missedAt = -1;
    ASSERT_TRUE(runUndrawnUntil(
        [&] {
            if (missedAt < 0 && MissedBossDashEffect::missGameOverFlag)
                missedAt = 0;
            else if (missedAt >= 0)
                missedAt += 1.0f / 60.0f;
            return missedAt >= swingEnds;
        },
        60));
    ASSERT_NE(GameObject::find("CameraParent"), nullptr);
    EXPECT_LT(GameObject::findWithTag("MainCamera")->transform().forward().z, -0.5f) << "turned to look back";
    const Pixels img = shot("screen-boss-missed.png");
    EXPECT_GT(count(img, 0.1f, 0.9f, crownGold), 20) << "the boss's crown in view";
}
