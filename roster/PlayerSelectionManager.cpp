/*
 * Fills the selection grid once, in awake. The roster's count drives everything: it initialises
 * the stored preferences, fixes the selected number, sets how many items are made and gives the
 * grid's size. Preferences are initialised before the selected number is read from them. The two
 * menu methods only switch scenes.
 */
#include "roster/PlayerSelectionManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/RectTransform.h"
#include "roster/PlayerList.h"
#include "roster/PlayerPresfManager.h"
#include "roster/PlayerSelection.h"

namespace spin {

// Integer division gives the full columns. With 5 items, cells 100 wide and spacing 10, the width
// is 50 + 110 * 2 + 100 = 370; with 4 it is 50 + 220 = 270.
Vec2 PlayerSelectionManager::contentSize(int count, Vec2 cell, Vec2 spacing) {
    // Two rows scrolled sideways: a column per pair of tops, one more for an odd one out.
    const bool odd = count % 2 != 0;
    const float width = 50 + (cell.x + spacing.x) * static_cast<float>(count / 2) + (odd ? cell.x : 0.0f);
    const float height = odd ? cell.y + 160 : 200;
    return {width, height};
}

void PlayerSelectionManager::awake() {
    if (!playerList) playerList = PlayerList::instance;
    if (!playerList) {
        Log::error("PlayerList is not assign...start from MainScreen");
        PlayerPresfManager::Init(0);
        PlayerSelectionData::targetNumber = PlayerPresfManager::selectedPlayerNum.get();
        return;
    }
    const int count = playerList->count();
    PlayerPresfManager::Init(count);
    // The loaded number, read the way the race reads it: 0 or a number past
    // the roster is the first top.
    PlayerSelectionData::targetNumber = PlayerPresfManager::SelectedPlayerIndex(count) + 1;

    for (int i = 0; i < count; ++i) {
        GameObject* cell = item ? instantiate(item) : nullptr;
        auto* selection = cell ? cell->getComponent<PlayerSelection>() : nullptr;
        // The first item without a PlayerSelection ends the build: it is destroyed, earlier items
        // stay, and the container is not resized.
        if (!selection) {
            Log::error("PlayerSelectionManager: the item template has no PlayerSelection");
            if (cell) destroy(cell);
            return;
        }
        cell->name = playerName + std::to_string(i + 1);
        if (content) cell->transform().setParent(&content->transform(), false);
        // Numbers shown and stored start at 1, while roster indexes start at 0.
        selection->number = i + 1;
        cell->transform().setLocalPosition(Vec3(0));
        cell->transform().setLocalScale(Vec3(1));
        selection->playerSampleRef = playerList->instantiatePlayer(i, &cell->transform());
    }

    if (!content) return;
    if (auto* grid = content->gameObject().getComponent<GridLayout>())
        content->setSize(contentSize(count, grid->cellSize, grid->spacing));
}

void PlayerSelectionManager::GoToMainMenu() {
    SceneManager::loadScene("MainScreen");
}

void PlayerSelectionManager::MainMenu() {
    SceneManager::loadScene("FirstScene");
}

} // namespace spin
