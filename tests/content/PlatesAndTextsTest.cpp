// What floats over a run stays readable: the name plate goes with its top,
// the floating money texts, the multiplier and the plate do not print over
// each other or over the top. Headless runs of the first level; the screen
// places come from the interface rectangles and the camera's projection.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/scenes/LevelScene.h"
#include "core/GameManager.h"
#include "core/GlobalValues.h"
#include "core/LevelBarScript.h"
#include "core/SceneViewManager.h"
#include "core/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/MovementController.h"
#include "testing/Autopilot.h"
#include "testing/GameHarness.h"
#include "ui/UIManager.h"

using namespace spin;

namespace {

void startRun(GameHarness& game, AutopilotMode mode) {
    keys::home.set(0);
    ASSERT_TRUE(game.loadLevel(1));
    game.step(2);
    ASSERT_TRUE(GlobalValues::gameStarted);
    Autopilot::install(mode);
}

Camera* mainCamera() {
    GameObject* cam = lastLevelScene().mainCamera.get();
    return cam ? cam->getComponent<Camera>() : nullptr;
}

Rect screenRect(Camera& cam, Vec3 a, Vec3 b) {
    const Vec3 p = cam.worldToScreenPoint(a), q = cam.worldToScreenPoint(b);
    return Rect::fromMinMax(glm::min(Vec2(p), Vec2(q)), glm::max(Vec2(p), Vec2(q)));
}

// The plate over the player's top on screen: the name with the position
// under it, and the gauge above it (the face beside the energy bar).
struct PlateOnScreen {
    Rect name, face, bar;
};
PlateOnScreen plateOnScreen(Camera& cam, const Transform& plate) {
    const Vec3 at = plate.position();
    const Transform* gauge = plate.find("Gauge");
    const Vec3 g = gauge ? gauge->position() : at + Vec3(0, 0.95f, 0);
    return {screenRect(cam, at + Vec3(-1.4f, -0.8f, 0), at + Vec3(1.4f, 0.5f, 0)),
            screenRect(cam, g + Vec3(-1.85f, -0.65f, 0), g + Vec3(-0.55f, 0.65f, 0)),
            screenRect(cam, g + Vec3(-0.53f, -0.21f, 0), g + Vec3(1.63f, 0.21f, 0))};
}

// The corners of a flat piece of the gauge (a quad of w x h around `t`, in its
// own plane) as fractions of the view.
Rect onView(const Camera& cam, const Transform& t, float w, float h) {
    Vec2 lo(1e9f), hi(-1e9f);
    for (float sx : {-0.5f, 0.5f})
        for (float sy : {-0.5f, 0.5f}) {
            const Vec3 p = cam.worldToViewportPoint(t.position() + t.right() * (sx * w) + t.up() * (sy * h));
            lo = glm::min(lo, Vec2(p));
            hi = glm::max(hi, Vec2(p));
        }
    return Rect::fromMinMax(lo, hi);
}

Rect hudRect(const Component* c) {
    const auto* r = c ? c->gameObject().getComponent<RectTransform>() : nullptr;
    return r ? r->worldBounds() : Rect{};
}

float overlap(const Rect& a, const Rect& b) {
    const Rect i = a.intersect(b);
    return i.width * i.height;
}

// The floating "$" texts now on the HUD and still readable (they fade as
// they drift up; a nearly clear one prints over nothing).
std::vector<GameObject*> moneyTexts() {
    std::vector<GameObject*> out;
    UIManager* ui = UIManager::instance.get();
    if (!ui || !ui->gameplayUI) return out;
    for (Transform* child : ui->gameplayUI->transform().children())
        if (child->gameObject().name.rfind("BonusText", 0) == 0 && child->gameObject().activeSelf())
            if (const Text* t = child->gameObject().getComponent<Text>(); t && t->color.a > 0.25f)
                out.push_back(&child->gameObject());
    return out;
}

} // namespace

TEST(PlatesAndTexts, CrashedTopTakesItsNamePlateAlong) {
    GameHarness game;
    startRun(game, AutopilotMode::Crash);
    MovementController* mc = MovementController::instance.get();
    ASSERT_TRUE(mc && mc->namePosPlane);
    game.runSeconds(1);
    ASSERT_FALSE(mc->isDead);
    EXPECT_TRUE(mc->namePosPlane->activeInHierarchy()) << "the plate shows during the run";
    ASSERT_TRUE(game.runUntil([mc] { return mc->isDead; }, 60));
    game.step(1);
    EXPECT_FALSE(mc->namePosPlane->activeInHierarchy()) << "no plate over the road once the top has crashed";
    game.runSeconds(2);
    EXPECT_FALSE(mc->namePosPlane->activeInHierarchy());
}

// The face and the energy bar ride over the top and stay whole on the
// screen with the top at either edge of the track, on a phone's portrait
// window (out from under the rank board there) and on a narrow one.
TEST(PlatesAndTexts, TheGaugeFollowsTheTopAndStaysOnScreenAtTheTracksEdges) {
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{540, 960}, Size{300, 900}}) {
        for (float push : {-4.0f, 4.0f}) {
            SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + (push < 0 ? " left" : " right"));
            HarnessOptions options;
            options.screenWidth = size.w;
            options.screenHeight = size.h;
            GameHarness game(options);
            startRun(game, AutopilotMode::Finish);
            Autopilot::uninstall();
            MovementController* mc = MovementController::instance.get();
            Camera* cam = mainCamera();
            ASSERT_TRUE(mc && cam && mc->namePosPlane);
            game.runSeconds(1);
            // A finger held on the pad and drawn sideways until the top runs along the edge.
            game.touchPad();
            for (int i = 0; i < 200 && std::fabs(mc->transform().position().x) < 8; ++i) {
                game.moveFinger(push * static_cast<float>(size.w) / 540);
                game.step();
            }
            game.step(10);
            const float x = mc->transform().position().x;
            ASSERT_GT(std::fabs(x), 7.5f) << "the top went to the edge";
            ASSERT_LT(std::fabs(x), 9.5f) << "and stayed on the track";
            game.liftFinger();
            Transform* gauge = mc->namePosPlane->transform().find("Gauge");
            ASSERT_TRUE(gauge);
            Transform* bar = gauge->find("EnergyBar");
            Transform* face = nullptr;
            for (Transform* f : gauge->find("Faces")->children())
                if (f->gameObject().activeSelf()) face = f;
            ASSERT_TRUE(bar && face);
            GameObject* board = game.find("RankPallets");
            ASSERT_TRUE(board && board->activeInHierarchy()) << "the first level shows its rank board";
            const Rect boardRect = RectTransform::of(*board).worldBounds();
            for (const Rect& r : {onView(*cam, *bar, 2.16f, 0.42f), onView(*cam, *face, 1.3f, 1.3f)}) {
                EXPECT_GE(r.x, 0) << "x " << x;
                EXPECT_LE(r.x + r.width, 1) << "x " << x;
                EXPECT_GE(r.y, 0);
                EXPECT_LE(r.y + r.height, 1);
                const Rect px{r.x * size.w, r.y * size.h, r.width * size.w, r.height * size.h};
                if (size.w == 540) {
                    EXPECT_LT(overlap(px, boardRect), 1) << "under the rank board, x " << x;
                }
            }
            // It rides over the top: beside it on the view, not across the screen.
            const Vec3 top = cam->worldToViewportPoint(mc->transform().position());
            const Vec3 g = cam->worldToViewportPoint(gauge->position());
            EXPECT_LT(std::fabs(g.x - top.x), 0.3f);
            EXPECT_GT(g.y, top.y);
        }
    }
}

TEST(PlatesAndTexts, MoneyTextsMultiplierAndPlateKeepClearOfEachOther) {
    GameHarness game;
    startRun(game, AutopilotMode::Finish);
    MovementController* mc = MovementController::instance.get();
    UIManager* ui = UIManager::instance.get();
    Camera* cam = mainCamera();
    ASSERT_TRUE(mc && ui && cam && ui->FlyingTimeText && ui->scoreText && mc->namePosPlane);
    const Rect multiplier = hudRect(ui->FlyingTimeText.get());
    ASSERT_GT(multiplier.width, 0);

    int framesWithMoney = 0, airborneFrames = 0;
    for (int frame = 0; frame < 60 * 40 && !mc->isLevelComplete; ++frame) {
        game.step(1);
        ASSERT_FALSE(GameManager::instance->gameOverFlag) << "the autopilot run ended at frame " << frame;
        const PlateOnScreen plate = plateOnScreen(*cam, mc->namePosPlane->transform());
        const std::vector<GameObject*> texts = moneyTexts();
        ASSERT_LE(texts.size(), 1u) << "money texts piled up at frame " << frame;
        for (GameObject* t : texts) {
            const Rect money = t->getComponent<RectTransform>()->worldBounds();
            ++framesWithMoney;
            EXPECT_EQ(overlap(money, plate.name), 0) << "a money text over the name plate at frame " << frame;
            EXPECT_EQ(overlap(money, plate.face), 0) << "a money text over the plate's face at frame " << frame;
            EXPECT_EQ(overlap(money, plate.bar), 0) << "a money text over the energy bar at frame " << frame;
            EXPECT_EQ(overlap(money, multiplier), 0) << "a money text over the multiplier at frame " << frame;
            EXPECT_EQ(overlap(money, hudRect(ui->scoreText.get())), 0) << "over the money counter at frame " << frame;
            EXPECT_EQ(overlap(money, hudRect(LevelBarScript::instance.get())), 0)
                << "over the level bar at frame " << frame;
        }
        if (!mc->isGrounded) {
            ++airborneFrames;
            // The top from its tip to the rider's head.
            const Vec3 at = mc->transform().position();
            const Rect top = screenRect(*cam, at + Vec3(-1.7f, -1.5f, 0), at + Vec3(1.7f, 3.1f, 0));
            EXPECT_EQ(overlap(top, multiplier), 0) << "the multiplier over the top in the air at frame " << frame;
        }
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(framesWithMoney, 30) << "the run paid money texts";
    EXPECT_GT(airborneFrames, 30) << "the run had jumps";
}
