#include "core/LevelLoaderScript.h"

#include <string>

#include "core/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/prefs/Prefs.h"

namespace spin {

void LevelLoaderScript::awake() {
    if (resetPlayerPrefs) Prefs::deleteAll();
}

void LevelLoaderScript::start() {
    keys::home.set(1);
    SceneManager::loadScene("Level" + std::to_string(levelToLoad()));
}

int LevelLoaderScript::levelToLoad() const {
    const int level = levelToPlay != 0 ? levelToPlay : keys::currentLevel.get();
    // An edited or damaged preferences file can name a level that is not in
    // this build; start over at the first level rather than stay in the loader.
    if (SceneManager::indexOf("Level" + std::to_string(level)) < 0) {
        Log::info("Level" + std::to_string(level) + " is not in the build; loading Level1");
        return 1;
    }
    return level;
}

} // namespace spin
