#pragma once
// The selection screen's builder: one grid item per top of the roster, each
// holding a model of its top, and the grid's container sized to hold them.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace spin {

class PlayerList;
class RectTransform;
class Transform;

class PlayerSelectionManager : public Component {
public:
    Ref<RectTransform> content; // the grid's container; carries a GridLayout
    Prefab item;                // the item template (root carries a PlayerSelection)
    Ref<PlayerList> playerList; // the roster; the shared one when not set
    std::string playerName = "Player_";
    Ref<Transform> spawnPoint; // not used

    void awake() override;

    // Loads "MainScreen".
    void GoToMainMenu();
    // Loads "FirstScene".
    void MainMenu();

    // Width and height of the container for `count` items of `cell` size and `spacing`.
    static Vec2 contentSize(int count, Vec2 cell, Vec2 spacing);
};

} // namespace spin
