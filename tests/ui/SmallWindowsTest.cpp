// The interface fits windows of every shape from 320 x 480 up: nothing on the
// home view, a run's HUD or the pause screen is cut by the window's edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/interface/HomeView.h"
#include "content/interface/LevelInterface.h"
#include "platform/core/Settings.h"
#include "testing/GameHarness.h"
#include "testing/LayoutReport.h"

using namespace spin;

namespace {
// Keeps only the findings worded "cut by the window", so other layout problems do not fail this
// test. The match is on the message text: if the layout check rewords it, this phrase has to
// follow.
std::vector<std::string> cutByTheWindow(const std::string& name) {
    LayoutScreen screen = layout::capture(name);
    std::vector<std::string> cut;
    for (const std::string& f : layout::check(screen))
        if (f.find("cut by the window") != std::string::npos) cut.push_back(f);
    return cut;
}
} // namespace

TEST(SmallWindows, NothingIsCutByTheEdgeOfANarrowShortOrWideWindow) {
    // Tall, square-ish and wide shapes are mixed, since a layout that fits by width can still
    // overflow by height.
    const struct { int w, h; } sizes[] = {{300, 900}, {320, 480}, {800, 500}, {1280, 720}, {540, 960}};
    for (const auto& s : sizes) {
        const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
        HarnessOptions options;
        options.screenWidth = s.w;
        options.screenHeight = s.h;
        // The size has to be in the options before the harness is built, and each size gets a
        // harness of its own.
        GameHarness game(options);
        Settings::current().adsOff = true;
        ASSERT_TRUE(game.startGame()) << size;
        game.runSeconds(1.5f);
        // The daily claim is clicked only if the home view offers it.
        if (game.hasButton(homeButtons::DAILY_CLAIM)) game.click(homeButtons::DAILY_CLAIM);
        game.runSeconds(2);
        // Comparing with an empty list, not just testing for emptiness, makes a failure print what
        // was cut.
        EXPECT_EQ(cutByTheWindow("home-" + size), std::vector<std::string>{});
        ASSERT_TRUE(game.click(buttons::PLAY)) << size;
        game.runSeconds(2);
        EXPECT_EQ(cutByTheWindow("run-" + size), std::vector<std::string>{});
        ASSERT_TRUE(game.click(buttons::PAUSE)) << size;
        game.runSeconds(0.5f);
        EXPECT_EQ(cutByTheWindow("pause-" + size), std::vector<std::string>{});
    }
}
