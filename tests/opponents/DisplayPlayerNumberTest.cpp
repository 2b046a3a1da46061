// The home view's badge counting the tops available but never chosen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/interface/RosterButton.h"
#include "core/StoredKeys.h"
#include "opponents/DisplayPlayerNumber.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "testing/GameHarness.h"

using namespace spin;

namespace {

// Each test stores the tops' statuses first and only then calls open(), so that the count and the
// badge come from those values. The badge object itself is reached as the parent of the count's
// text.
class NewTopsBadge : public testing::Test {
protected:
    void SetUp() override { keys::receivedRewardDayNum.set(1); } // no reward panel over the view

    // Null when the roster button is not found, so callers assert on the result before they use
    // it.
    DisplayPlayerNumber* open() {
        EXPECT_TRUE(game.startGame());
        game.step(2);
        GameObject* button = game.find(rosterButtons::ROSTER);
        if (!button) return nullptr;
        return button->getComponentInChildren<DisplayPlayerNumber>(true);
    }
    static GameObject& badgeOf(DisplayPlayerNumber& d) {
        return d.text_displayNewCharacter->transform().parent()->gameObject();
    }

    GameHarness game;
};

// Statuses 0, 1 and 2 count as new, while 3 (chosen) and -1 (locked) do not. The five tops
// therefore give 3.
TEST_F(NewTopsBadge, CountsTopsNotYetChosenAndRocksBothWays) {
    // Statuses of tops 2 to 6: found on the selection screen, unlocked in
    // play, alert shown, chosen, locked.
    const int statuses[] = {0, 1, 2, 3, -1};
    for (int n = 2; n <= 6; ++n) Prefs::setInt(keys::playerStats(n), statuses[n - 2]);
    DisplayPlayerNumber* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(DisplayPlayerNumber::newTopsCount(), 3);
    EXPECT_TRUE(badgeOf(*d).activeInHierarchy());
    EXPECT_EQ(d->text_displayNewCharacter->text, "3");
    EXPECT_FLOAT_EQ(d->dur, 1);
    EXPECT_FLOAT_EQ(d->effDelay, 1);

    // Euler z read as -180 .. 180.
    const auto tilt = [&] {
        const float z = badgeOf(*d).transform().localEulerAngles().z;
        // An angle of 340 becomes -20. Without this a swing to the negative side would never bring
        // `least` below zero.
        return z > 180 ? z - 360 : z;
    };
    float least = 0, most = 0;
    for (int i = 0; i < 6 * 60; ++i) {
        game.step();
        least = std::min(least, tilt());
        most = std::max(most, tilt());
    }
    EXPECT_LT(least, -20) << "swings to the left";
    EXPECT_GT(most, 20) << "and to the right";
}

// Top 2 is already chosen, so nothing counts. The text is still written as "0" although the badge
// is inactive.
TEST_F(NewTopsBadge, WithNothingNewTheBadgeIsHidden) {
    Prefs::setInt(keys::playerStats(2), 3);
    DisplayPlayerNumber* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(DisplayPlayerNumber::newTopsCount(), 0);
    EXPECT_FALSE(badgeOf(*d).activeInHierarchy());
    EXPECT_EQ(d->text_displayNewCharacter->text, "0");
}

} // namespace
