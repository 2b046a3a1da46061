#include "content/scenes/GameScenes.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "content/interface/InterfaceKit.h"
#include "content/interface/NotificationCanvas.h"
#include "content/prefabs/BossPieces.h"
#include "content/prefabs/HazardPieces.h"
#include "content/prefabs/OpponentTop.h"
#include "content/scenes/LevelScene.h"
#include "content/scenes/PlayerSelectionScene.h"
#include "content/prefabs/TrackPieces.h"
#include "core/LevelLoaderScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Canvas.h"

namespace spin {
namespace {
namespace fs = std::filesystem;

bool isLevelFileName(const std::string& name) {
    // levelNN.json
    if (name.size() < 11 || name.rfind("level", 0) != 0 || name.substr(name.size() - 5) != ".json") return false;
    const std::string digits = name.substr(5, name.size() - 10);
    return !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

// An installed game keeps its levels beside its binary's prefix
// (bin/spinrush -> share/spinrush/levels); a build tree uses the source tree's.
std::string defaultLevelsDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path installed = exe.parent_path().parent_path() / "share" / "spinrush" / "levels";
        if (fs::is_directory(installed, ec)) return installed.string();
    }
    return std::string(SPIN_SOURCE_DIR) + "/levels";
}

std::vector<std::string> levelFiles(const std::string& levelsDir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(levelsDir, ec))
        if (entry.is_regular_file() && isLevelFileName(entry.path().filename().string()))
            out.push_back(entry.path().string());
    if (ec) Log::error("levels: cannot read " + levelsDir + ": " + ec.message());
    std::sort(out.begin(), out.end());
    return out;
}

void buildFirstScene() {
    buildNotificationCanvas();
    GameObject* loader = GameObject::create("LevelLoader");
    loader->addComponent<LevelLoaderScript>();
}

void buildPlayerSelectionScene() { buildPlayerSelection(); }

// The loading screen shown by the next-level loader while the scene is built.
GameObject* buildLoadingScreen() {
    Canvas* canvas = Canvas::create("LoadingScreen", 100);
    Transform* root = &canvas->transform();
    kit::picture(kit::fill("Backdrop", root), nullptr, uiart::colors::night, true);
    kit::TextStyle style;
    style.size = 90;
    style.color = uiart::colors::lemon;
    kit::label("Label", root, {0.5f, 0.5f}, {0, 0}, {900, 160}, "LOADING...", style);
    return &canvas->gameObject();
}

int registerGameScenes(const std::string& levelsDir) {
    registerTrackPieces();
    registerHazardPieces();
    registerOpponentPieces();
    registerBossPieces();
    LoadingScreenLoader::screenPrefab = buildLoadingScreen;
    std::vector<std::pair<std::string, SceneBuilder>> scenes;
    scenes.emplace_back("FirstScene", buildFirstScene);
    scenes.emplace_back(PLAYER_SELECTION_SCENE, buildPlayerSelectionScene);
    const std::vector<std::string> files = levelFiles(levelsDir);
    for (std::size_t i = 0; i < files.size(); ++i)
        scenes.emplace_back("Level" + std::to_string(i + 1), [file = files[i]] { buildLevelScene(file); });
    if (files.empty()) Log::error("levels: no level files in " + levelsDir);
    SceneManager::setBuildList(std::move(scenes));
    return static_cast<int>(files.size());
}

} // namespace spin
