// The level progress bar: fill from distance, the tracker, number labels.
#include "tests/core/CoreFixture.h"

using namespace coretest;

// Feeds distances to the level progress bar and checks its fill, the position of the tracker and
// the level labels. The level distance goes into setup() before openLevel, because the bar fixes
// its scale while the level opens; sliderUpdate then turns a distance into a fill from 0 to 1.
TEST_F(CoreTest, LevelBarFillsWithDistanceAndTheTrackerRidesAlong) {
    setup().levelDistance = 2000;
    openLevel(1);
    LevelBarScript* bar = LevelBarScript::instance;
    EXPECT_FLOAT_EQ(bar->slider->fillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(bar->fillValue, 1.0f / 2000.0f);

    const float length = bar->slider->rectTransform().rect().height;
    ASSERT_FLOAT_EQ(length, 600.0f);
    struct Case {
        int distance;
        float fill;
    };
    // The fill is distance / 2000, held at 1: 500 gives 0.25, while 2600 would give 1.3. The
    // tracker covers length / 1.2 over a full bar, here 600 / 1.2 = 500, so a fill of 0.25 puts it
    // at x = 125.
    for (const Case c : {Case{500, 0.25f}, Case{1999, 1999.0f / 2000.0f}, Case{2600, 1.0f}}) {
        SCOPED_TRACE(c.distance);
        bar->sliderUpdate(c.distance);
        EXPECT_NEAR(bar->slider->fillAmount(), c.fill, 1e-6f);
        const Vec2 tracker = bar->movingTracker->rectTransform().anchoredPosition();
        EXPECT_NEAR(tracker.x, length / 1.2f * c.fill, 1e-3f);
        EXPECT_FLOAT_EQ(tracker.y, -49.0f);
    }
    bar->resetSlider();
    EXPECT_FLOAT_EQ(bar->slider->fillAmount(), 0.0f);
}

TEST_F(CoreTest, TheFillScaleIsFixedFromTheDistanceKnownBeforeTheFirstFrame) {
    setup().levelDistance = 1000;
    openLevel(1);
    LevelBarScript* bar = LevelBarScript::instance;
    // Comes too late to change the scale: 500 still fills 500 / 1000 = 0.5, not 500 / 4000 =
    // 0.125.
    bar->SetHitsToCompleteLevel(4000);
    bar->sliderUpdate(500);
    EXPECT_FLOAT_EQ(bar->slider->fillAmount(), 0.5f);
}

TEST_F(CoreTest, AZeroDistanceLeavesTheBarEmpty) {
    setup().levelDistance = 0;
    openLevel(1);
    EXPECT_TRUE(log.contains("the level distance is not positive"));
    // With a distance of 0 there is no usable scale, so even a positive distance leaves the fill
    // at 0.
    LevelBarScript::instance->sliderUpdate(300);
    EXPECT_FLOAT_EQ(LevelBarScript::instance->slider->fillAmount(), 0.0f);
}

TEST_F(CoreTest, LevelNumbersBelowTenGetALeadingZero) {
    openLevel(1);
    LevelBarScript* bar = LevelBarScript::instance;
    struct Case {
        int number;
        const char* text;
    };
    for (const Case c : {Case{0, "00"}, Case{3, "03"}, Case{9, "09"}, Case{10, "10"}, Case{124, "124"}}) {
        EXPECT_EQ(bar->SetPrefixForLevelNumbers(c.number, bar->currentLevelNum), c.text);
        EXPECT_EQ(bar->currentLevelNum->text, c.text);
    }
    // The label is optional: with null the text is only returned.
    EXPECT_EQ(bar->SetPrefixForLevelNumbers(5, nullptr), "05");
}
