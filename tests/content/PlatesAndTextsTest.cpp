// What floats over a run stays readable: the name plate goes with its top,
// the floating money texts, the multiplier and the plate do not print over
// each other or over the top. Headless runs of the first level; the screen
// places come from the interface rectangles and the camera's projection.
#include <gtest/gtest.h>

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
// under it and the energy bar above, and the face to its left.
struct PlateOnScreen {
    Rect name, face;
};
PlateOnScreen plateOnScreen(Camera& cam, const Transform& plate) {
    const Vec3 at = plate.position();
    return {screenRect(cam, at + Vec3(-1.4f, -0.8f, 0), at + Vec3(1.4f, 1.4f, 0)),
            screenRect(cam, at + Vec3(-2.95f, -0.65f, 0), at + Vec3(-1.65f, 0.65f, 0))};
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
