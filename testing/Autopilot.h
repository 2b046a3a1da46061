#pragma once
// Lets the game play itself through the real input path, for demos, README
// screenshots, end-to-end tests and the level benchmark: in the home view it
// clicks Play, during a run it holds the steering keys to keep the top in the
// lane farthest from anything deadly ahead (or, to crash, in the lane of the
// nearest deadly object), and on a result screen it can collect and go on.
//
// It lives on one object kept across scene loads. Each frame it reads the
// top's place and, every few frames, the deadly colliders ahead (and, when
// steering clear, the whole zone each moving hazard can strike). The objects
// worth a look (hazards, opponents, the boss, rings) are listed once per
// scene and again whenever objects or components were made (a spawn), so a refresh reads
// those alone instead of walking the scene; it allocates nothing once its
// lists have grown.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class Collider;
class GameObject;
class Transform;
class SceneViewManager;

enum class AutopilotMode {
    Finish,        // steer clear of deadly objects to the end of the level
    Crash,         // steer into the first deadly object ahead
    FinishCollect, // Finish, then collect the money and go on to the next level (a lost run restarts)
};

class Autopilot : public Component {
public:
    // The autopilot of the process, if one was installed.
    static inline Ref<Autopilot> instance;
    // Wall time spent in the autopilot's updates since the process started: the
    // level benchmarks leave the driver's share out of the game's frame times.
    static inline double secondsSpent = 0;

    AutopilotMode mode = AutopilotMode::Finish;
    float playDelay = 1.0f;    // seconds of the home view before Play is clicked
    float resultDelay = 1.5f;  // seconds of a result screen before its button is clicked
    float lookAhead = 140;     // how far ahead deadly objects are considered
    float deadBand = 0.6f;     // how close to its lane the top may stray before steering
    bool enabledInHome = true; // click Play in the home view

    // Makes the kept autopilot object; mode is "finish", "crash" or "finish-collect".
    // False, with one log line, for an unknown mode.
    static bool install(std::string_view mode);
    static bool install(AutopilotMode mode);
    static void uninstall();

    // The lane the autopilot steers to (the top's x when it has no preference).
    float wantedX() const { return wantedX_; }
    int playClicks() const { return playClicks_; }
    int resultClicks() const { return resultClicks_; }

    void update() override;
    void onDestroy() override;

private:
    void step();
    void homeStep();
    void runStep();
    void resultStep();
    void refreshHazards(float topZ);
    static bool isCandidate(const GameObject& g);
    void listCandidates();
    void consider(GameObject& g, float topZ, float& nearestOpponent, float& nearestRing);
    float chooseLane(float topX, float topZ) const;
    // The x of the nearest opponent ahead worth dashing, when its lane is clear.
    bool opponentLane(float topZ, float& x) const;
    bool ringLane(float topZ, float& x) const;
    bool laneClear(float x, float fromZ, float toZ) const;
    float crashLane(float topX, float topZ) const;
    void holdSteering(int direction);
    bool clickNamed(std::string_view name);

    struct Hazard {
        float minX, maxX, minZ, maxZ;
    };
    std::vector<Hazard> hazards_;
    std::vector<Ref<GameObject>> candidates_; // in hierarchy order, inactive ones too
    std::uint64_t listedAtMade_ = 0;          // World::objectsMade() when candidates_ was made; 0: never
    std::uint64_t listedAtAttached_ = 0;      // Engine::componentsAttached() then
    Ref<Transform> opponent_;                 // the nearest opponent ahead not yet dashed
    Ref<Transform> ring_;                     // the nearest ring ahead: the energy bar lives on them
    int steering_ = 0;                        // -1 left held, 1 right held, 0 none
    float homeTime_ = 0;                      // seconds the current home view has been shown
    float resultTime_ = 0;                    // seconds the current result screen has been shown
    int refreshCountdown_ = 0;
    float wantedX_ = 0;
    int playClicks_ = 0;
    int resultClicks_ = 0;
    bool alertPutOff_ = false; // this scene's result screen had an alert closed
    // The SceneViewManager of the scene last seen, by handle: the next scene's one
    // can be made at the freed address, which a pointer would take for the same.
    Ref<SceneViewManager> seenScene_;
};

} // namespace spin
