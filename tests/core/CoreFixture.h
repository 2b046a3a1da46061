#pragma once
// Headless level scenes that hold only the run spine: the game flags, the
// game, level and score managers, a camera rig with its follow camera, the
// level bar, a HUD manager with its result screens and multiplier bar, the
// sound manager and the statistics holder. The build list has the real
// order: "FirstScene", a selection scene, then "Level1" ... "LevelN".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/CustomSmoothFollow.h"
#include "core/GameManager.h"
#include "core/GlobalValues.h"
#include "core/LevelBarScript.h"
#include "core/LevelLoaderScript.h"
#include "core/LevelManager.h"
#include "core/ScoreManager.h"
#include "core/SoundManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scenes.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "roster/GameStatistics.h"
#include "ui/UIManager.h"

namespace coretest {

using namespace spin;

// `frames` frames of one constant value: its level in the mix tells which clip plays.
inline AudioClipPtr levelClip(const char* name, float level, int frames = 48000) {
    return makeClip(name, 1, std::vector<float>(static_cast<std::size_t>(frames), level));
}

// What the level scenes are built with; tests change it before loading.
struct SceneSetup {
    int levelCount = 10;
    int levelDistance = 1000;
    bool withSound = true;
    bool withStatistics = true;
    std::vector<AudioClipPtr> musics;
    std::vector<AudioClipPtr> sounds;
    // The first scene's loader settings.
    int levelToPlay = 0;
    bool resetPlayerPrefs = false;
};

inline SceneSetup& setup() {
    static SceneSetup s;
    return s;
}

inline Text* label(const char* name, Transform* parent) {
    return RectTransform::create(name, parent)->gameObject().addComponent<Text>();
}

inline void buildLevelScene() {
    const SceneSetup& s = setup();
    auto* managers = GameObject::create("Managers");
    managers->addComponent<GlobalValues>();
    managers->addComponent<GameManager>()->levelDistance = s.levelDistance;
    managers->addComponent<LevelManager>();
    managers->addComponent<ScoreManager>();

    auto* rig = GameObject::create("CameraRig");
    rig->addComponent<CustomSmoothFollow>();
    GameObject::create("Main Camera", &rig->transform())->tag = "MainCamera";

    Canvas* canvas = Canvas::create("Canvas");
    Transform* root = &canvas->transform();
    auto* bar = GameObject::create("LevelBar", root)->addComponent<LevelBarScript>();
    bar->currentLevelNum = label("CurrentLevel", root);
    bar->nexttLevelNum = label("NextLevel", root);
    RectTransform* sliderRect = RectTransform::create("Slider", root);
    sliderRect->setSizeDelta({40, 600});
    bar->slider = sliderRect->gameObject().addComponent<Image>();
    bar->slider->type = ImageType::Filled;
    bar->movingTracker = RectTransform::create("Tracker", root)->gameObject().addComponent<Image>();

    auto* ui = GameObject::create("Interface", root)->addComponent<UIManager>();
    ui->gameOverScreen = &RectTransform::create("GameOverScreen", root)->gameObject();
    ui->levelCompleteScreen = &RectTransform::create("LevelCompleteScreen", root)->gameObject();
    ui->gameOverScreen->setActive(false);
    ui->levelCompleteScreen->setActive(false);
    ui->multiplierFillBar = RectTransform::create("MultiplierBar", root)->gameObject().addComponent<Image>();
    ui->multiplierFillBar->type = ImageType::Filled;
    ui->multiplierFillBar->setFillAmount(0.1f);

    if (s.withSound) {
        auto* sound = GameObject::create("SoundManager")->addComponent<SoundManager>();
        sound->musics = s.musics;
        sound->sounds = s.sounds;
    }
    if (s.withStatistics) GameObject::create("GameStatistics")->addComponent<GameStatistics>();
}

inline void useBuildList() {
    std::vector<std::pair<std::string, SceneBuilder>> list;
    list.emplace_back("FirstScene", [] {
        auto* loader = GameObject::create("Loader")->addComponent<LevelLoaderScript>();
        loader->levelToPlay = setup().levelToPlay;
        loader->resetPlayerPrefs = setup().resetPlayerPrefs;
    });
    list.emplace_back("PlayerSelection", [] { GameObject::create("Selection"); });
    for (int k = 1; k <= setup().levelCount; ++k) list.emplace_back("Level" + std::to_string(k), buildLevelScene);
    SceneManager::setBuildList(std::move(list));
}

// Fresh stored preferences (in memory), analytics and audio for every test.
class CoreTest : public testing::Test {
protected:
    LogCapture log;

    void SetUp() override {
        Log::setQuiet(true);
        Prefs::close();
        Analytics::clear();
        Audio::openManual();
        setup() = SceneSetup{};
        setup().musics = {levelClip("BgMusic", 0.05f)};
        setup().sounds = {levelClip("GameOver1", 0.1f), levelClip("GameOver2", 0.2f), levelClip("GameOver3", 0.3f),
                          levelClip("LevelComplete1", 0.4f), levelClip("LevelComplete2", 0.5f)};
    }
    void TearDown() override {
        Prefs::close();
        Log::setQuiet(false);
    }

    // Loads "Level" + k at once and runs its first frame.
    void openLevel(int k) {
        useBuildList();
        ASSERT_TRUE(SceneManager::loadSceneNow("Level" + std::to_string(k)));
        Engine::runFrames(1);
    }

    // Mixes `frames` frames of the manual output and returns the left sample at the end.
    static float mixedLevel(int frames = 1024) {
        std::vector<float> out(static_cast<std::size_t>(frames) * 2);
        Audio::mixer().mix(out.data(), frames);
        return out[out.size() - 2];
    }

    static std::vector<std::string> analyticsNames() {
        std::vector<std::string> names;
        for (const auto& e : Analytics::sent()) names.push_back(e.name);
        return names;
    }
};

} // namespace coretest
