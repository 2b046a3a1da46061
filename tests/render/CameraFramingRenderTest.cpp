// Where the camera puts the player's top on screen, for both openings, in the
// home view and in a run: the top must sit in the lower part of the picture,
// not too big, with the road ahead visible above it. The game is stepped
// without drawing up to the moment looked at, then one frame is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "content/scenes/LevelScene.h"
#include "core/GlobalValues.h"
#include "platform/prefs/Prefs.h"
#include "testing/Autopilot.h"

using namespace spin;

namespace {
constexpr int W = test::ScreenTest::W;
constexpr int H = test::ScreenTest::H;

// The player's top body: a strong pink (not the red of the hazards).
bool topPink(Color c) { return c.r > 0.75f && c.g < 0.45f && c.b > 0.35f && c.b < 0.75f && c.b > c.g + 0.05f; }

// The largest patch of touching pink pixels above the banner strip at the
// bottom (the road's glowing edges have pinks too, in thin strips): its size,
// centre and extent in fractions of the picture (y from the top).
struct Blob {
    int pixels = 0;
    float cx = 0, cy = 0;
    float top = 1, bottom = 0, left = 1, right = 0;
};

Blob findTop(const Pixels& img) {
    const int w = img.width, h = img.height * 9 / 10; // rows searched
    std::vector<char> seen(static_cast<std::size_t>(w * h), 0);
    std::vector<int> stack, patch;
    Blob best;
    for (int start = 0; start < w * h; ++start) {
        if (seen[start] || !topPink(img.at(start % w, start / w))) continue;
        patch.clear();
        stack.assign(1, start);
        seen[start] = 1;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            patch.push_back(i);
            const int x = i % w, y = i / w;
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                const int j = n[1] * w + n[0];
                if (seen[j] || !topPink(img.at(n[0], n[1]))) continue;
                seen[j] = 1;
                stack.push_back(j);
            }
        }
        if (static_cast<int>(patch.size()) <= best.pixels) continue;
        Blob b;
        b.pixels = static_cast<int>(patch.size());
        double sx = 0, sy = 0;
        for (int i : patch) {
            const float fx = static_cast<float>(i % w) / w, fy = static_cast<float>(i / w) / img.height;
            sx += fx;
            sy += fy;
            b.top = std::min(b.top, fy);
            b.bottom = std::max(b.bottom, fy);
            b.left = std::min(b.left, fx);
            b.right = std::max(b.right, fx);
        }
        b.cx = static_cast<float>(sx / b.pixels);
        b.cy = static_cast<float>(sy / b.pixels);
        best = b;
    }
    return best;
}

int roadRows(const Pixels& img, float y0, float y1) {
    int rows = 0;
    for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); ++y) {
        int n = 0;
        for (int x = 0; x < img.width; ++x) n += test::isRoadViolet(img.at(x, y)) ? 1 : 0;
        rows += n > img.width / 20 ? 1 : 0;
    }
    return rows;
}

struct Moment {
    const char* name;
    int level;
    bool run;      // the scene opens straight into a run (as after a restart)
    float seconds; // since the scene opened
};

class CameraFraming : public test::ScreenTest, public ::testing::WithParamInterface<Moment> {
protected:
    // Steps to the moment without drawing, then draws one frame.
    Pixels shotAt(const Moment& m) {
        Prefs::setInt("receivedRewardDayNum", 1); // no daily reward panel over the home view
        Prefs::setInt("home", m.run ? 0 : 1);
        EXPECT_TRUE(game_->loadLevel(m.level));
        if (m.run) Autopilot::install(AutopilotMode::Finish);
        Engine::removeSystem(renderer_.get());
        game_->runSeconds(m.seconds);
        // The interface is left out of the picture: it has pinks of its own.
        if (GameObject* ui = lastLevelScene().interface.get()) ui->setActive(false);
        Engine::addSystem(renderer_.get(), 1000);
        game_->step(1);
        return shot(std::string("framing-") + m.name + ".png");
    }
};
} // namespace

TEST_P(CameraFraming, TopSitsLowWithTheRoadAheadAboveIt) {
    const Moment m = GetParam();
    const Pixels img = shotAt(m);
    ASSERT_EQ(GlobalValues::gameStarted, m.run);
    const Blob top = findTop(img);
    SCOPED_TRACE(::testing::Message() << m.name << ": " << top.pixels << " pink pixels centred at (" << top.cx << ", "
                                      << top.cy << "), rows " << top.top << ".." << top.bottom);
    ASSERT_GT(top.pixels, 60) << "the top is on screen";
    EXPECT_GT(top.cy, 0.55f) << "the top sits in the lower part";
    EXPECT_LT(top.bottom, 0.9f) << "the whole top is above the bottom edge";
    EXPECT_GT(top.cx, 0.3f);
    EXPECT_LT(top.cx, 0.7f);
    EXPECT_LT(top.pixels, W * H / 12) << "the top is not too close";
    EXPECT_GT(roadRows(img, 0.2f, top.top), 20) << "the road ahead shows above the top";
}

INSTANTIATE_TEST_SUITE_P(Openings, CameraFraming,
                         ::testing::Values(Moment{"straight-home", 1, false, 1.5f}, Moment{"straight-run", 1, true, 4},
                                           Moment{"rotating-home-flyin", 2, false, 5.5f},
                                           Moment{"rotating-home-handover", 2, false, 8},
                                           Moment{"rotating-home-follow", 2, false, 16},
                                           Moment{"rotating-run-flyin", 2, true, 5.5f},
                                           Moment{"rotating-run-handover", 2, true, 8},
                                           Moment{"rotating-run-follow", 2, true, 16}),
                         [](const ::testing::TestParamInfo<Moment>& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });
