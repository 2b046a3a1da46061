// The boss levels as a player sees them, at a portrait, a landscape and a
// small window: the boss level's texts and bar each have a place of their own
// (none over another, none under the rank board, all inside the window), and
// the boss itself is not hidden under the HUD while it is in view, on the
// camera's introduction as in the fight (the frames in which the camera
// swings up to its introduction and back are left out: the boss crosses the
// screen then). Headless runs of the shipped levels 6
// and 12 won by the autopilot; screen places come from the interface
// rectangles and the camera's projection (pixels, y up).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boss/BossFight.h"
#include "boss/MissedBossDashEffect.h"
#include "content/scenes/LevelScene.h"
#include "core/GameManager.h"
#include "core/SceneViewManager.h"
#include "core/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "testing/Autopilot.h"
#include "testing/GameHarness.h"

using namespace spin;

namespace {

struct Shown {
    std::string name;
    Rect rect;
};

bool visible(const GameObject& g) {
    if (!g.activeInHierarchy()) return false;
    const Text* t = g.getComponent<Text>();
    return !t || t->color.a > 0.02f;
}

// The boss level's own texts and bar, and the HUD texts they share the screen with.
const char* const bossTexts[] = {"Instruction1", "Instruction2", "BossTarget", "BossCrown", "DamageBar", "BossMark"};
const char* const hudParts[] = {"PauseButton", "Score", "LevelBar", "Multiplier", "MultiplierTrack"};

std::vector<Shown> shownParts(GameHarness& game, const char* const* names, std::size_t count) {
    std::vector<Shown> out;
    for (std::size_t i = 0; i < count; ++i)
        if (GameObject* g = game.find(names[i]); g && visible(*g))
            out.push_back({names[i], RectTransform::of(*g).worldBounds()});
    return out;
}

bool inside(const Rect& outer, const Rect& r) {
    return r.x >= outer.x - 0.5f && r.y >= outer.y - 0.5f && r.x + r.width <= outer.x + outer.width + 0.5f &&
           r.y + r.height <= outer.y + outer.height + 0.5f;
}

bool overlaps(const Rect& a, const Rect& b) {
    const Rect i = a.intersect(b);
    return i.width > 0.5f && i.height > 0.5f;
}

Rect rankBoard(GameHarness& game) {
    GameObject* board = game.find("RankPallets");
    return board && board->activeInHierarchy() ? RectTransform::of(*board).worldBounds() : Rect{};
}

// The boss from its tip to its crown as the main camera shows it; empty when
// it is behind the camera or still far down the road (before the fight it is
// a speck at the horizon, thousands of units away).
Rect bossOnScreen(const Camera& cam, const Transform& boss) {
    const Vec3 at = boss.position();
    const Vec3 p = cam.worldToScreenPoint(at + Vec3(-2.8f, 0, 0)), q = cam.worldToScreenPoint(at + Vec3(2.8f, 7, 0));
    if (p.z <= 0 || q.z <= 0 || p.z > 600) return {};
    return Rect::fromMinMax(glm::min(Vec2(p), Vec2(q)), glm::max(Vec2(p), Vec2(q)));
}

bool runEnded() {
    GameManager* gm = GameManager::instance.get();
    return gm && (gm->levelCompleteFlag || gm->gameOverFlag);
}

struct Size {
    int width, height;
};

} // namespace

TEST(BossScreenLayout, TextsKeepTheirOwnPlacesAndTheBossStaysInView) {
    for (const Size size : {Size{540, 960}, Size{1280, 720}, Size{360, 640}}) {
        for (int level : {6, 12}) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " level " +
                         std::to_string(level));
            HarnessOptions options;
            options.screenWidth = size.width;
            options.screenHeight = size.height;
            GameHarness game(options);
            keys::home.set(0);
            ASSERT_TRUE(game.loadLevel(level));
            Autopilot::install(AutopilotMode::Finish);
            const Rect window{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
            int framesInView = 0, framesWithMark = 0, framesWithBothLines = 0;
            Quat lastTurn{1, 0, 0, 0};
            for (int frame = 0; frame < 60 * 120 && !runEnded(); ++frame) {
                game.step(1);
                if (frame % 5) continue;
                Canvas::updateLayouts();
                const std::vector<Shown> own = shownParts(game, bossTexts, std::size(bossTexts));
                std::vector<Shown> all = own;
                for (const Shown& s : shownParts(game, hudParts, std::size(hudParts))) all.push_back(s);
                const Rect board = rankBoard(game);
                for (std::size_t i = 0; i < own.size(); ++i) {
                    EXPECT_TRUE(inside(window, own[i].rect)) << own[i].name << " leaves the window, frame " << frame;
                    EXPECT_FALSE(overlaps(own[i].rect, board))
                        << own[i].name << " under the rank board, frame " << frame;
                    for (std::size_t j = 0; j < all.size(); ++j) {
                        if (j == i) continue;
                        EXPECT_FALSE(overlaps(own[i].rect, all[j].rect))
                            << own[i].name << " over " << all[j].name << ", frame " << frame;
                    }
                }
                for (const Shown& s : all) EXPECT_FALSE(overlaps(s.rect, board)) << s.name << ", frame " << frame;
                framesWithMark += game.find("BossMark") && visible(*game.find("BossMark")) ? 1 : 0;
                int lines = 0;
                for (const Shown& s : own) lines += s.name == "Instruction1" || s.name == "Instruction2";
                framesWithBothLines += lines == 2;

                // The boss, while it is in the fight and on the screen, is under none of the HUD.
                GameObject* boss = GameObject::findWithTag("LattuBoss");
                const Camera* cam = Camera::main();
                if (!boss || !cam || !boss->activeInHierarchy() || BossFight::bossDiedFlag ||
                    MissedBossDashEffect::missGameOverFlag)
                    continue;
                const Quat turn = cam->transform().rotation();
                const bool swinging = math::angle(turn, lastTurn) > 0.5f;
                lastTurn = turn;
                if (swinging) continue;
                const Rect seen = bossOnScreen(*cam, boss->transform());
                if (seen.width <= 0 || !window.contains(Vec2(seen.x + seen.width / 2, seen.y + seen.height / 2)))
                    continue;
                ++framesInView;
                std::vector<Shown> covers = all;
                covers.push_back({"RankPallets", board});
                for (const Shown& s : covers)
                    EXPECT_FALSE(overlaps(seen, s.rect)) << "the boss under " << s.name << ", frame " << frame;
                if (::testing::Test::HasFailure()) break;
            }
            EXPECT_TRUE(GameManager::instance && GameManager::instance->levelCompleteFlag) << "the boss was beaten";
            EXPECT_GT(framesInView, 100) << "the boss was in view for a while";
            EXPECT_GT(framesWithMark, 20) << "the mark showed the boss far ahead";
            EXPECT_GT(framesWithBothLines, 5) << "both instruction lines showed at once";
            Autopilot::uninstall();
            if (::testing::Test::HasFailure()) return;
        }
    }
}
