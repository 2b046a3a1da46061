#pragma once
// Level numbering across the endless loop over the level scenes, the
// analytics progression events, and advancing to the next level scene.
//
// Build list order: "FirstScene" (0), the player-selection scene (1), then
// "Level1" ... "LevelN" at indexes 2 ... N + 1. The numbering rests on it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"

namespace spin {

class LevelManager : public Component {
public:
    // The live one, set in its awake(); reads empty once it is destroyed.
    static inline Ref<LevelManager> instance;
    // Copy of levelCompleteFlag, refreshed every frame.
    static inline Static<bool> isLevelComplete{false};

    int noOfLevels = 0;      // scene count of the build minus 2
    int loopCount = 0;       // times the player went through all level scenes
    int playingLevelNum = 0; // displayed level number, grows without end
    int nextLevelNum = 0;    // playingLevelNum + 1
    int CurrentLevel = 0;    // level scene number within the loop; after completion, the next one
    bool levelCompleteFlag = false;
    int NextLevel = 0;     // carried only
    int selectedLevel = 0; // carried only

    // Scenes placed before "Level1" in the build list.
    static constexpr int scenesBeforeLevels = 2;

    void awake() override;
    void start() override;
    void update() override;

    // Records the completion: complete event, flag, next scene number stored.
    void levelComplete();
    // Loads the next level scene behind the loading screen (wrapping the loop).
    void advanceToNextLevel();
    // Writes playingLevelNum and nextLevelNum into the level bar without leading zeros.
    void setUI();
    // The application quits: a completed run's score is finalized once more.
    void onApplicationQuit() override;
};

} // namespace spin
