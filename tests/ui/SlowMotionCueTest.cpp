// Slow motion felt on the race screen: the first level's slowing at its
// opponent brings up the glowing frame and the "SLOW MOTION" label, which go
// again once the dash ends it; pause and a lost run show nothing.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/GlobalValues.h"
#include "core/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "testing/Autopilot.h"
#include "testing/GameHarness.h"
#include "ui/SlowMotionCue.h"

using namespace spin;

namespace {

struct CueSeen {
    bool label;
    float frame; // the brightest strip's alpha
};

CueSeen look() {
    SlowMotionCue* cue = GameObject::findObjectOfType<SlowMotionCue>(true);
    if (!cue) {
        ADD_FAILURE() << "no cue on the race screen";
        return {false, 0};
    }
    float a = 0;
    for (const Ref<Image>& strip : cue->frame)
        if (strip && strip->gameObject().activeInHierarchy()) a = std::max(a, strip->color.a);
    return {cue->label && cue->label->gameObject().activeInHierarchy() && cue->label->color.a > 0.2f, a};
}

} // namespace

TEST(SlowMotionCue, TheFirstLevelsSlowMotionShowsOnScreenUntilTheDash) {
    GameHarness game;
    keys::home.set(0);
    ASSERT_TRUE(game.loadLevel(1));
    Autopilot::install(AutopilotMode::Finish);
    game.step(2);
    EXPECT_EQ(look().frame, 0) << "nothing before the slowing";
    ASSERT_TRUE(game.runUntil([] { return Time::timeScale < 1 && GlobalValues::gameStarted; }, 30));
    game.runSeconds(0.4f);
    ASSERT_LT(Time::timeScale, 1.0f);
    EXPECT_TRUE(look().label) << "the label as the slowing begins";
    EXPECT_GT(look().frame, 0.4f) << "the frame glows";
    ASSERT_TRUE(game.runUntil([] { return Time::timeScale == 1; }, 20)) << "the dash ends it";
    game.runSeconds(0.5f);
    EXPECT_FALSE(look().label);
    EXPECT_EQ(look().frame, 0) << "gone with the slowing";

    // A pause (time stopped) and a lost run's slowing are no slow motion.
    GlobalValues::isPaused = true;
    Time::timeScale = 0;
    game.runSeconds(0.5f);
    EXPECT_EQ(look().frame, 0);
    GlobalValues::isPaused = false;
    GameManager::instance->gameOverFlag = true;
    Time::timeScale = 0.5f;
    game.runSeconds(0.5f);
    EXPECT_EQ(look().frame, 0);
    EXPECT_FALSE(look().label);
    Autopilot::uninstall();
}
