#pragma once
// Coordinates the end of a run (game over or level complete) and the collect
// streak that raises the score multiplier. One per level scene.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace spin {

class GameObject;

class GameManager : public Component {
public:
    // The live one, set in its awake(); reads empty once it is destroyed.
    static inline Ref<GameManager> instance;

    int levelDistance = 0;          // forward distance of the level; the level bar's full scale
    Ref<GameObject> cam;            // the camera rig: parent of the camera tagged "MainCamera"
    bool isCollected = false;       // guard of collected(); false in practice
    bool timerStart = false;        // the collect-streak timer is running
    float timer = 0;                // seconds left in the collect streak
    int localCollectCount = 0;      // collects in the current multiplier step
    int hitsToIncrementMul = 2;     // collects needed for one multiplier step
    bool energyReset = false;       // set by every collect; the energy bar refills and clears it
    bool gameOverFlag = false;      // true from GameOver() until the scene is left
    bool levelCompleteFlag = false; // true from LevelComplete(): the run is won and can no longer be lost

    // Seconds of the collect streak; a gap this long drops the multiplier to 1.
    static constexpr float streakSeconds = 5.0f;

    // The run as the views follow it, in the order it happens.
    static inline Event<int> streakLengthSet; // collects per multiplier step, at start
    static inline Event<> streakGrew;         // a collect: the streak bar fills by one step
    static inline Event<> multiplierRaised;   // a full streak: one multiplier step
    static inline Event<> multiplierReset;    // the streak lapsed: the multiplier is 1 again
    static inline Event<> runScoreFinal;      // the run's score is frozen (lost or won)
    static inline Event<> gameOverShown;      // the game-over screen is due
    static inline Event<> levelCompleted;     // the level is recorded as passed; its screen is due

    void awake() override;
    void start() override;
    void update() override;

    // Ends the run as lost. No guard of its own: callers check gameOverFlag first.
    void GameOver();
    // Ends the run as won.
    void LevelComplete();
    // One ring or collectable picked up: advances the streak and refills energy.
    void collected();

    // Waits `delay` s of game time, stops the follow camera, shows the game-over screen.
    Routine DelayGameOver(float delay);
    // Stops the music, waits `delay` s, records the completion and shows the screen.
    Routine DelayLevelComplete(float delay);

private:
    void streakDecay();
    void stopFollowCamera();
    // "GameOver" + n / "LevelComplete" + n as a one-shot; a busy effects source
    // would cut it short, so it then goes to the background source instead.
    static void playResultClip(const char* prefix, int count);
};

} // namespace spin
