// Where the camera puts the player's top on screen, for both openings, in the
// home view and in a run: the top must sit in the lower part of the picture,
// not too big, clear of Play and of the level bar and multiplier, with the
// road ahead visible above it. Each opening is looked at many times over, as
// the rotating one swings in, hands over to the follow camera and eases out:
// the game is stepped without drawing up to each moment, then one frame is
// drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "content/interface/LevelInterface.h"
#include "content/scenes/LevelScene.h"
#include "core/GlobalValues.h"
#include "core/StoredKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "testing/Autopilot.h"

using namespace spin;

namespace {
constexpr int W = test::ScreenTest::W;
constexpr int H = test::ScreenTest::H;
using test::Region;

// Where the top shows on screen: the pixels that change when the same frame
// is drawn again without the top's body and rider, as a rectangle in
// fractions of the picture (y from the top). Colour alone cannot find it: the
// road's glowing edges share its pinks, and far off a strip of edge outgrows
// the top.
struct SeenTop {
    Region box{1, 1, 0, 0};
    int pixels = 0;
    float cx() const { return 0.5f * (box.x0 + box.x1); }
    float cy() const { return 0.5f * (box.y0 + box.y1); }
};

SeenTop topBetween(const Pixels& with, const Pixels& without) {
    SeenTop seen;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x) {
            const Color a = with.at(x, y), b = without.at(x, y);
            // Well above the faint halo of its glow that the bloom spreads.
            if (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) < 0.3f) continue;
            ++seen.pixels;
            const float fx = static_cast<float>(x) / with.width, fy = static_cast<float>(y) / with.height;
            seen.box = {std::min(seen.box.x0, fx), std::min(seen.box.y0, fy), std::max(seen.box.x1, fx),
                        std::max(seen.box.y1, fy)};
        }
    return seen;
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

// The screen rectangle of the active interface element named `name`, in
// fractions of the picture (y from the top); false when none is shown.
bool shownRect(GameObject* root, const std::string& name, Region& out) {
    bool found = false;
    if (root)
        root->visit(false, [&](GameObject& g) {
            if (g.name != name) return true;
            const Rect r = RectTransform::of(g).worldBounds();
            out = {r.x / W, 1 - r.max().y / H, r.max().x / W, 1 - r.y / H};
            found = true;
            return false;
        });
    return found;
}

// One stretch of an opening, looked at every `every` seconds from `first` to
// `last`.
struct Stretch {
    const char* name;
    int level;
    bool run;    // the scene opens straight into a run (as after a restart)
    float first; // seconds since the scene opened
    float last;
    float every;
    float sideways; // how far from the middle the top may weave, in widths
};

// What the camera framed at one moment, with the interface left out of the
// picture, and the rectangles the interface would cover.
struct Framed {
    Pixels img;
    SeenTop top;
    bool play = false, hud = false;
    Region playRect{}, hudRect{};
};

class CameraFraming : public test::ScreenTest, public ::testing::WithParamInterface<Stretch> {
protected:
    void open(const Stretch& s) {
        keys::receivedRewardDayNum.set(1); // no daily reward panel over the home view
        keys::home.set(s.run ? 0 : 1);
        ASSERT_TRUE(game_->loadLevel(s.level));
        if (s.run) Autopilot::install(AutopilotMode::Finish);
        Engine::removeSystem(renderer_.get());
    }

    // Steps without drawing up to `seconds`, then draws one frame without the
    // interface: its canvases are switched off for that frame only, so that
    // nothing the interface runs is stopped.
    Framed frameAt(float seconds, const std::string& name) {
        game_->runSeconds(seconds - clock_);
        GameObject* ui = lastLevelScene().interface.get();
        Framed f;
        f.play = shownRect(ui, buttons::PLAY, f.playRect);
        // The lowest of the level bar, the multiplier and its fill track.
        for (const char* part : {"LevelBar", "Multiplier", "MultiplierTrack"}) {
            Region r{};
            if (!shownRect(ui, part, r)) continue;
            f.hudRect = f.hud ? Region{std::min(f.hudRect.x0, r.x0), std::min(f.hudRect.y0, r.y0),
                                       std::max(f.hudRect.x1, r.x1), std::max(f.hudRect.y1, r.y1)}
                              : r;
            f.hud = true;
        }
        std::vector<Canvas*> hidden;
        if (ui)
            for (Canvas* c : ui->getComponentsInChildren<Canvas>())
                if (c->enabled()) {
                    c->setEnabled(false);
                    hidden.push_back(c);
                }
        Engine::addSystem(renderer_.get(), 1000);
        game_->step(1);
        Engine::removeSystem(renderer_.get());
        clock_ = seconds + game_->frameTime();
        f.img = shot("framing-" + name + ".png");
        // The same frame again without the top.
        std::vector<MeshRenderer*> topParts;
        if (GameObject* player = GameObject::findWithTag("Player"))
            if (Transform* bike = player->transform().find("Bike"))
                for (MeshRenderer* r : bike->gameObject().getComponentsInChildren<MeshRenderer>())
                    if (r->enabled()) {
                        r->setEnabled(false);
                        topParts.push_back(r);
                    }
        renderer_->render();
        f.top = topBetween(f.img, renderer_->readPixels());
        for (MeshRenderer* r : topParts) r->setEnabled(true);
        for (Canvas* c : hidden) c->setEnabled(true);
        return f;
    }

    float clock_ = 0;
};
} // namespace

// The top stays low, whole, near the middle and not too close, clear of Play
// in the home view and of the level bar and multiplier in a run, with the
// road ahead showing above it, at every moment looked at: during the fly-in,
// across the handover to the follow camera, and once that has eased out.
TEST_P(CameraFraming, TopSitsLowWithTheRoadAheadAboveIt) {
    const Stretch s = GetParam();
    open(s);
    for (float t = s.first; t <= s.last + 1e-3f; t += s.every) {
        const std::string at = std::string(s.name) + "-" + std::to_string(static_cast<int>(t * 10 + 0.5f));
        const Framed f = frameAt(t, at);
        ASSERT_EQ(GlobalValues::gameStarted, s.run) << at;
        const SeenTop& top = f.top;
        const Region& box = top.box;
        SCOPED_TRACE(::testing::Message()
                     << at << " (" << t << " s): top at (" << top.cx() << ", " << top.cy() << "), columns " << box.x0
                     << ".." << box.x1 << ", rows " << box.y0 << ".." << box.y1 << ", " << top.pixels << " pixels");
        ASSERT_GT(top.pixels, 60) << "the top is on screen";
        EXPECT_GT(top.cy(), 0.55f) << "the top sits in the lower part";
        EXPECT_LT(box.y1, 0.9f) << "the whole top is above the bottom edge";
        EXPECT_LT(std::fabs(top.cx() - 0.5f), s.sideways) << "the top keeps near the middle";
        EXPECT_GT(box.x0, 0.02f) << "the whole top is on screen";
        EXPECT_LT(box.x1, 0.98f) << "the whole top is on screen";
        EXPECT_LT(top.pixels, W * H / 12) << "the top is not too close";
        EXPECT_GT(roadRows(f.img, 0.2f, box.y0), 20) << "the road ahead shows above the top";
        EXPECT_EQ(f.play, !s.run) << "Play is shown in the home view only";
        if (f.play) {
            EXPECT_LT(box.y1, f.playRect.y0) << "the top stands clear above Play (from " << f.playRect.y0 << ")";
        }
        if (f.hud) {
            EXPECT_GT(box.y0, f.hudRect.y1)
                << "the top stays below the level bar and multiplier (to " << f.hudRect.y1 << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Openings, CameraFraming,
                         // The straight opening's close follow shows the home view's weave wide.
                         ::testing::Values(Stretch{"straight-home", 1, false, 1.5f, 7.5f, 3, 0.35f},
                                           Stretch{"straight-run", 1, true, 1, 7, 3, 0.2f},
                                           Stretch{"rotating-home", 2, false, 1, 18, 0.5f, 0.2f},
                                           Stretch{"rotating-run", 2, true, 1, 18, 0.5f, 0.2f}),
                         [](const ::testing::TestParamInfo<Stretch>& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });
