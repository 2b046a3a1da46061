/*
 * Keeps one static array of mission statuses that outlives the selection screen, and moves it to
 * and from a single stored string. fillLevelUnlockStatusArray() has to run before the array is
 * read, since until then every entry is 0, which means locked. start() paints the buttons from it,
 * and levelSelected() remembers the chosen index. missionComplete() and missionFailed() later work
 * on that same index and store the array after a change.
 */
#include "core/LevelStatusManager.h"

#include <charconv>
#include <string_view>

#include "core/StoredKeys.h"
#include "platform/core/Scenes.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/RawImage.h"

namespace spin {

namespace {

// A whole decimal number with optional surrounding spaces; anything else gives 0.
int parseStatus(std::string_view piece) {
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    // std::from_chars accepts a minus sign but not a plus, so the plus is taken off first.
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    int value = 0;
    auto [end, err] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The whole piece has to be consumed: "2x", an empty piece and a number too large for int all
    // read as locked.
    if (err != std::errc{} || end != piece.data() + piece.size()) return 0;
    return value;
}

bool validIndex(int i) {
    return i >= 0 && i < LevelStatusManager::levelCount;
}

} // namespace

void LevelStatusManager::fillLevelUnlockStatusArray() {
    auto& status = levelUnlockStatus.get();
    // Cleared first so that a short text leaves the remaining entries locked: "2:1" gives 2, 1, 0,
    // 0 and so on.
    status.fill(0);
    const std::string stored = keys::levelUnlockStatus.get();
    if (stored.empty()) {
        status[0] = unlockedNew;
        return;
    }
    // At most levelCount + 1 pieces: the last one keeps whatever follows the
    // 30th separator and is not parsed.
    std::string_view rest = stored;
    for (int i = 0; i < levelCount; ++i) {
        const std::size_t colon = rest.find(':');
        status[static_cast<std::size_t>(i)] = parseStatus(rest.substr(0, colon));
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
}

std::string LevelStatusManager::statusText() {
    std::string text;
    for (int s : levelUnlockStatus.get()) text += std::to_string(s) + ":";
    return text;
}

void LevelStatusManager::storeLevelUnlockStatus() {
    keys::levelUnlockStatus.set(statusText());
}

void LevelStatusManager::start() {
    const auto& status = levelUnlockStatus.get();
    for (std::size_t i = 0; i < levelButtons.size() && i < status.size(); ++i) {
        if (!levelButtons[i]) continue;
        switch (status[i]) {
        case locked: levelButtons[i]->texture = LockedButton; break;
        case unlockedNew: levelButtons[i]->texture = NewButton; break;
        case completed: levelButtons[i]->texture = CompletedButton; break;
        case failed: levelButtons[i]->texture = PlaneButton; break;
        // A stored number outside 0 to 3 leaves the button with the texture it already has.
        default: break;
        }
    }
}

void LevelStatusManager::levelSelected(int i) {
    if (!validIndex(i)) return;
    selectedLevelIndex = i;
    loadSelectedLevel();
}

void LevelStatusManager::loadSelectedLevel() {
    const int i = selectedLevelIndex;
    if (!validIndex(i) || levelUnlockStatus[i] == locked) return;
    SceneManager::loadScene("Drift_Mission_" + std::to_string(i + 1));
}

void LevelStatusManager::mainMenu() {
    SceneManager::loadScene("MainScreen");
}

// Winning index 0 opens indexes 1 and 3; winning index 1 opens only 2. Near the end, index 27
// opens just 28, and index 29 opens nothing. A mission already completed returns early, so
// replaying it neither reopens others nor writes the key.
void LevelStatusManager::missionComplete() {
    const int i = selectedLevelIndex;
    if (!validIndex(i) || levelUnlockStatus[i] == completed) return;
    levelUnlockStatus[i] = completed;
    if (i + 1 < levelCount) levelUnlockStatus[i + 1] = unlockedNew;
    // The first mission of each group of three also opens the first of the next group.
    if ((i + 1) % 3 == 1 && i + 3 < levelCount - 1) levelUnlockStatus[i + 3] = unlockedNew;
    storeLevelUnlockStatus();
}

void LevelStatusManager::missionFailed() {
    const int i = selectedLevelIndex;
    // Only a new entry can become failed; losing a replay of a completed mission leaves it
    // completed.
    if (!validIndex(i) || levelUnlockStatus[i] != unlockedNew) return;
    levelUnlockStatus[i] = failed;
    storeLevelUnlockStatus();
}

} // namespace spin
