#pragma once
// The interface of a level scene: the home canvas with its Play button, the
// gameplay canvas (score, multiplier, level bar, steering pad, pause button),
// the pause, game-over and level-complete screens, the floating "$" text
// template and the tutorial hand, all wired into one UIManager.
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

namespace spin {

class GameObject;
class Transform;
class Button;
class Text;
class Touchpad;
class LevelBarScript;
class UIManager;

// What the level scene builder hands to other components.
struct LevelInterface {
    Ref<GameObject> root; // carries the UIManager; parent of both canvases
    Ref<UIManager> ui;
    Ref<GameObject> homeCanvas;
    Ref<GameObject> gameplayCanvas;
    Ref<Touchpad> touchpad; // the steering pad over the lower screen
    Ref<LevelBarScript> levelBar;
    Ref<Transform> helpHand; // the tutorial hand image
    Ref<Button> playButton;  // runs SceneViewManager::instance->switchToGameplay()
};

// Builds the interface under the root of the scene. `sceneCamera` is the
// camera's transform (its child tagged "multiplierBlast" is found by the HUD).
LevelInterface buildLevelInterface(Transform* sceneCamera = nullptr);

// Boss levels: moves the multiplier and its bar aside, so that the boss far
// ahead is not hidden under them.
void layOutBossHud(UIManager& ui);

// Where the boss level's texts and bar stand, bottom up (reference units
// from the bottom edge, the rectangles' lower edges): the damage bar, the
// crown name, the "Reach ..." line, then the two lines at the run's start.
namespace bossHud {
constexpr float barY = 180, barHeight = 60;
constexpr float crownY = 254, crownHeight = 72;
constexpr float targetY = 328, targetHeight = 60;
constexpr float secondInstructionY = 398, secondInstructionHeight = 100; // drawn at up to 0.8 of its size
constexpr float firstInstructionY = 486, firstInstructionHeight = 100;
} // namespace bossHud

// The floating "$" text of ring points, as UIManager::bonusTemplate builds it.
GameObject* makeBonusText();

// Names of the buttons, for the harness's click(name).
namespace buttons {
constexpr const char* PLAY = "PlayButton";
constexpr const char* PAUSE = "PauseButton";
constexpr const char* CONTINUE = "ContinueButton";    // pause screen
constexpr const char* PAUSE_HOME = "PauseHomeButton"; // pause screen
constexpr const char* PAUSE_RESTART = "PauseRestartButton";
constexpr const char* PAUSE_SETTINGS = "PauseSettingsButton";
constexpr const char* COLLECT = "CollectButton";                   // game over: collect and go home
constexpr const char* COLLECT_DOUBLE = "CollectDoubleButton";      // game over: video, double, restart
constexpr const char* RESTART = "RestartButton";                   // game over
constexpr const char* LC_COLLECT = "LcCollectButton";              // level complete: collect and continue
constexpr const char* LC_COLLECT_DOUBLE = "LcCollectDoubleButton"; // level complete: video, double, continue
constexpr const char* LC_HOME = "LcHomeButton";
} // namespace buttons

} // namespace spin
