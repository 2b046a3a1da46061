#pragma once
// The player's top: drives it forward along +z by physics in short drive
// bursts, steers it sideways from the steering pad, keeps it between the
// side limits of the track, pulls it down harder the higher it flies,
// measures the distance covered and completes the level. It also reacts to
// the track's solids and trigger volumes by their tags, runs the kill
// sequence, and performs the short camera and view moves of the run.
//
// The component is disabled for good by a level complete, the boss fight's
// end, the kill sequence or the fall below the world; from then on the top
// moves under physics alone.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Math.h"

namespace spin {

class Animation;
class Animator;
class GameObject;
class MeshRenderer;
class PooledEffect;
class Rigidbody;
class Touchpad;
class Transform;

class MovementController : public Component {
public:
    // The player's top; set when created, empty once it is destroyed.
    static inline Ref<MovementController> instance;

    // Side limit of the track: the top is kept within -sideLimit..sideLimit.
    static constexpr float sideLimit = 13.5f;
    // Height below which the top counts as fallen out of the world (LattuCollision).
    static constexpr float worldFloor = -150.0f;

    Ref<Transform> startPoint;      // where the run began; distance counts from its z
    Ref<Touchpad> touchpad;         // steering input
    Ref<GameObject> character;      // the rider figure; hidden at death
    Ref<GameObject> dummy;          // loose copy of the rider, shown and thrown at death
    Ref<GameObject> bike;           // the body model; gets its own rigid body at death
    Vec3 hitForce{0};               // velocity at the fatal hit, recorded once
    Prefab scoreEffect;             // spawned where a ring is collected
    int topSpeed = 200;             // forward speed target, units per second
    float accelleration = 50;       // base forward acceleration of one drive burst
    float brakePower = 50;          // copied into normalBrakePower; no other use
    float normalBrakePower = 0;     // copy of brakePower
    float brakeStartPoint = 50;     // forward speed above which flight is braked (topSpeed / 4)
    Ref<Rigidbody> playerRig;       // the top's physics body
    int gameOver = 0;               // 1 once killed: no side limits, no steering, no flight shaping
    Quat targetRotaion{1, 0, 0, 0}; // rotation from world up to the last contact normal
    bool triggerFlag = false;       // set by "fellDown", "CamTransition", "fallingDown": no drive bursts
    bool playerBoostJump = false;   // armed 0.5 s after a pad launch; touching ground then counts as landing
    int heightFlag = -1;            // height tier of the rotation easing
    bool isGrounded = false;        // touching a surface tagged "ground"
    bool isLevelComplete = false;   // completed by distance or by the boss fight
    bool isDead = false;            // killed
    bool charHit = false;           // a fatal hit is pending
    float airTime = 0;              // seconds since the top left the ground
    float distanceCovered = 0;      // top z - startPoint z
    bool pointsGiven = false;       // landing-bonus state
    bool bonusShown = false;
    int airTimePoints = 0;      // trunc(airTime x 100) at the last landing
    Ref<Animator> bikeAnimator; // body model states "dropEffectBike", "stillBike"
    Ref<Transform> tempRoad;    // the road piece "fallingDown" opens
    Ref<GameObject> animObject; // the two hands that push the top, each with "HandAnim"
    Ref<GameObject> animObject2;
    Ref<Animation> anim; // the hands' clip players, taken before the first frame
    Ref<Animation> anim2;
    Ref<GameObject> namePosPlane;     // the player's name plate
    Ref<GameObject> handAnimParticle; // particles shown while the hands push
    Ref<GameObject> cam;              // the camera rig: parent of the scene's camera
    bool addForceFlag = false;        // extra downward pull after "fallingDown"
    bool jumpFlag = false;            // a jump is counted for this flight
    bool flipFlag = false;            // LattuPlayerRot flips the top and clears it
    bool followBossFlag = false;      // the follow camera follows the boss
    Ref<Transform> LattuBossTemp;     // the boss (tagged "LattuBoss") on boss levels
    float initialX = 0;               // x before the first frame
    int objectCount = 0;              // child count of the last prop hit
    std::string trigger = "empty";    // name of the last ring group collected
    bool recorded = false;            // hitForce has been recorded

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onDestroy() override;

    void onCollisionEnter(const Collision& c) override;
    void onCollisionStay(const Collision& c) override;
    void onCollisionExit(const Collision& c) override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;

    // The steering step: side speed from the pad, clamped to +-75 / time scale.
    void MovePlayerHorizontal();
    // The physics step: flight shaping, drive bursts, height tier, rotation easing.
    void manageRigidBody();
    // One drive burst: after 0.1 s, one physics step of forward acceleration.
    Routine moveForward();
    // Takes the top speed and boost power cards' values: topSpeed and
    // accelleration become the scene's own figures scaled by them.
    void applyUpgrades();
    // Intentionally does nothing.
    void moveonTouch() {}
    void OnNamePlate();
    void OffNamePlate();

    // The kill sequence (run once by the per-frame step on a fatal hit).
    void killCharacter();
    void killEffect();
    void getHitForce();
    // Shows both hands, plays "HandAnim" and schedules the particles and the rewind.
    void playHandAnimation();

    // View moves asked by the home/gameplay switch.
    void moveToGameplay(Vec3 toPoint);
    void moveToHome(Vec3 toPoint);

    // Follow-camera switches to the boss and back (scene events only).
    void FollowDragon();
    void FollowBackPlayerAgain();

    // Timed routines.
    Routine dropEffect();
    Routine BoostFlag(float t);
    Routine UpdateScore(float d);
    Routine removeObject(Ref<GameObject> obj, Ref<Rigidbody> rig);
    // Resets the glow of a touched brick; takes the brick's renderer, whose own material it changes.
    Routine ResetBrickMaterial(Ref<MeshRenderer> mat);
    Routine CameraZoomLerp();
    Routine CameraUpLerp();
    Routine FollowDragonMove();
    Routine HandParticle(float t);
    Routine HandParticleOff(float t);
    Routine RewindHandAnimation(float t);

    // The rotation that turns world up onto `normal`.
    static Quat upToNormal(Vec3 normal);

private:
    bool stepProgress();     // true when the level was completed (the component is then disabled)
    int sceneTopSpeed_ = -1; // topSpeed and accelleration as the scene set them, taken at start
    float sceneAccelleration_ = 0;
    void stepSideLimits();
    void playSound(const char* name);
    void breakProp(GameObject& prop, float mass);
    void scatterProp(GameObject& volume);
    bool collectRing(GameObject& volume);
    Component* followCamera() const;
    void makeScoreEffects();
    bool killed_ = false; // the kill sequence ran
    // Ring effects made once at start and shown in turn (the oldest is reused).
    std::vector<Ref<PooledEffect>> scoreEffects_;
    std::size_t nextScoreEffect_ = 0;
};

} // namespace spin
