#pragma once
// The first scene's loader: opens the stored level (or a chosen one) in the
// home view.
#include "platform/core/Component.h"

namespace spin {

class LevelLoaderScript : public Component {
public:
    bool resetPlayerPrefs = false; // delete every stored preference when created
    int levelToPlay = 0;           // 0: play the stored current level

    void awake() override;
    void start() override;

    // Level scene number that start() loads: levelToPlay, else the stored
    // current level (keys::currentLevel); a number naming no scene falls back to 1.
    int levelToLoad() const;
};

} // namespace spin
