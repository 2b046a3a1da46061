#pragma once
// The level-selection grid of the mission scenes ("Drift_Mission_" + n) and
// the statuses behind it, kept in the stored keys::levelUnlockStatus as 30
// numbers each followed by ':'. The race flow only fills the status array.
#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"
#include "platform/ui/UiTexture.h"

namespace spin {

class RawImage;

class LevelStatusManager : public Component {
public:
    static constexpr int levelCount = 30;
    // Statuses.
    static constexpr int locked = 0;
    static constexpr int unlockedNew = 1;
    static constexpr int completed = 2;
    static constexpr int failed = 3;

    static inline Static<int> selectedLevelIndex{0};
    static inline Static<std::array<int, levelCount>> levelUnlockStatus{std::array<int, levelCount>{}};

    std::vector<Ref<RawImage>> levelButtons;
    TextureHandle LockedButton;
    TextureHandle NewButton;
    TextureHandle CompletedButton;
    TextureHandle PlaneButton;

    void start() override;

    // Reads the stored statuses into levelUnlockStatus (nothing stored: 1, 0, 0, ...).
    static void fillLevelUnlockStatusArray();
    // Writes levelUnlockStatus to its stored key.
    static void storeLevelUnlockStatus();
    // The stored text for the current statuses: "1:0:0:...".
    static std::string statusText();

    // Selects entry i and, unless it is locked, loads its mission scene.
    void levelSelected(int i);
    // Loads the stored selection's mission again (after a help scene).
    void loadSelectedLevel();
    // Back to "MainScreen".
    void mainMenu();
    // The selected mission was won: it completes and the next ones open.
    static void missionComplete();
    // The selected mission was lost: a new entry becomes attempted.
    static void missionFailed();
};

} // namespace spin
