#pragma once
// Level scenes that hold the run's managers, a camera with its multiplier
// blast and the real level interface (home canvas, HUD, pause and result
// screens), in the real build-list order: "FirstScene", a selection scene,
// then "Level1" ... "Level12". No player's top unless a test adds one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/interface/LevelInterface.h"
#include "core/GameManager.h"
#include "core/GlobalValues.h"
#include "core/LevelManager.h"
#include "core/ScoreManager.h"
#include "core/SoundManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "roster/GameStatistics.h"
#include "services/JCBridge.h"
#include "ui/UIManager.h"

namespace hudtest {

using namespace spin;

inline constexpr int levelCount = 12;

inline void buildHudLevel() {
    auto* managers = GameObject::create("Managers");
    managers->addComponent<GlobalValues>();
    managers->addComponent<GameManager>()->levelDistance = 1000;
    managers->addComponent<LevelManager>();
    managers->addComponent<ScoreManager>();
    // The sound manager outlives scene loads and removes later copies with their object.
    auto* sound = GameObject::create("SoundManager")->addComponent<SoundManager>();
    sound->musics = {makeClip("BgMusic", 1, std::vector<float>(48000, 0.05f))};
    sound->sounds = {makeClip("button", 1, std::vector<float>(4800, 0.1f))};
    GameObject::create("GameStatistics")->addComponent<GameStatistics>();

    auto* rig = GameObject::create("CameraRig");
    auto* cam = GameObject::create("Main Camera", &rig->transform());
    cam->tag = "MainCamera";
    GameObject::create("MultiplierBlast", &cam->transform())->tag = "multiplierBlast";
    buildLevelInterface(&cam->transform());
}

inline void useHudBuildList() {
    std::vector<std::pair<std::string, SceneBuilder>> list;
    list.emplace_back("FirstScene", [] { GameObject::create("Loader"); });
    list.emplace_back("PlayerSelection", [] { GameObject::create("Selection"); });
    for (int k = 1; k <= levelCount; ++k) list.emplace_back("Level" + std::to_string(k), buildHudLevel);
    SceneManager::setBuildList(std::move(list));
}

class HudTest : public testing::Test {
protected:
    LogCapture log;

    void SetUp() override {
        Log::setQuiet(true);
        Prefs::close();
        Audio::openManual();
        Screen::setSize(1080, 1920);
        Input::install();
        useHudBuildList();
    }
    void TearDown() override {
        Prefs::close();
        Log::setQuiet(false);
    }

    static UIManager& ui() { return *UIManager::instance; }
    static ScoreManager& score() { return *ScoreManager::instance; }

    // Loads "Level" + k at once and runs its first frame.
    static void openLevel(int k) {
        ASSERT_TRUE(SceneManager::loadSceneNow("Level" + std::to_string(k)));
        Engine::runFrames(1);
    }
    // The same, in the gameplay view with a run going.
    static void openRun(int k) {
        openLevel(k);
        GlobalValues::gameStarted = true;
        UIManager::instance->gameScreenUI();
        Engine::runFrames(1);
    }
    // Runs frames until a scene load (direct or behind the loading screen) has happened.
    static void runUntilLoaded(int maxFrames = 20) {
        const UIManager* before = UIManager::instance.get();
        for (int i = 0; i < maxFrames && UIManager::instance.get() == before; ++i) Engine::runFrames(1);
        Engine::runFrames(1);
    }
    static void frames(int n) { Engine::runFrames(n); }

    // Presses and releases the pointer on the centre of the named object.
    static bool click(const char* name) {
        GameObject* go = GameObject::find(name);
        if (!go) return false;
        Canvas::updateLayouts();
        const Vec2 p = RectTransform::of(*go).worldCenter();
        Input::injectPointerDown(p);
        Engine::runFrames(1);
        Input::injectPointerUp(p);
        Engine::runFrames(1);
        return true;
    }
    static bool shown(const Ref<GameObject>& obj) { return obj && obj->activeInHierarchy(); }
    static bool shown(const GameObject& obj) { return obj.activeInHierarchy(); }
};

} // namespace hudtest
