/*
 * Drives the player's top through a run. The physics step shapes flight and pushes the top
 * forward, the frame update measures progress, steers and holds the side limits, and the contact
 * and trigger callbacks turn tags into jumps, pickups, breakage and endings. The callbacks pass
 * much of their result on through flags such as isGrounded, triggerFlag and addForceFlag, which
 * the other two read later. Passing the level distance or a fatal hit disables the component.
 * Delayed effects run as routines, which have to allow for objects destroyed while they wait.
 */
#include "player/MovementController.h"
#include "replay/RunInput.h"

#include <cmath>

#include "boss/BossFight.h"
#include "camera/CamController.h"
#include "camera/CustomSmoothFollow.h"
#include "core/GameManager.h"
#include "core/GlobalValues.h"
#include "core/LevelBarScript.h"
#include "core/LevelManager.h"
#include "core/PooledEffect.h"
#include "core/SceneViewManager.h"
#include "core/ScoreManager.h"
#include "core/SelectedPlayerInitializer.h"
#include "core/SoundManager.h"
#include "home/UpgradeEffects.h"
#include "opponents/RollOn.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Device.h"
#include "platform/tween/Tween.h"
#include "player/CharacterCollision.h"
#include "player/LattuCollision.h"
#include "player/MatColorChangeScript.h"
#include "player/Touchpad.h"
#include "player/WheelCollision.h"
#include "roster/GameStatistics.h"
#include "track/ColorRefGroundBricks.h"
#include "ui/PlayerOptions.h"
#include "ui/UIManager.h"

namespace spin {

namespace {
Vec3 withX(Vec3 v, float x) {
    return {x, v.y, v.z};
}
} // namespace

// Builds the shortest rotation from world up to the normal: the axis is their cross product and
// the angle the arc cosine of their dot product. Normal (1, 0, 0) has dot 0, which gives 90
// degrees about (0, 0, -1).
Quat MovementController::upToNormal(Vec3 normal) {
    const Vec3 up(0, 1, 0);
    const Vec3 n = math::normalized(normal);
    // A normal without length has no direction and counts as level ground.
    if (glm::length(n) < 1e-6f) return math::identity();
    const float d = glm::dot(up, n);
    // Near parallel or opposite, the cross product shrinks to zero and cannot be normalised, so
    // both cases are answered directly. For straight down any horizontal axis would serve; x is
    // used.
    if (d > 0.999999f) return math::identity();
    if (d < -0.999999f) return math::angleAxis(180, Vec3(1, 0, 0));
    const Vec3 axis = glm::normalize(glm::cross(up, n));
    return math::angleAxis(std::acos(math::clamp(d, -1.0f, 1.0f)) * math::rad2deg, axis);
}

// --- Creation and first frame -------------------------------------------------

void MovementController::awake() {
    instance = this;
    Device::setTargetFrameRate(60);
    // Time scale and gravity are global and outlive a run: killEffect() leaves the scale at 0.5
    // and manageRigidBody() changes gravity with height, so both are reset here.
    Time::timeScale = 1;
    // At -1 the tiers at 80, 400 and 500 cannot begin; the first contact sets the flag to 0 and
    // opens them.
    heightFlag = -1;
    gameOver = 0;
    Physics::gravity = Vec3(0, -9.8f, 0);
    addForceFlag = false;
}

void MovementController::applyUpgrades() {
    // A negative stored speed means the scene's own values have not been saved yet. Upgrades are
    // computed from the saved values, so calling this again does not stack one upgrade on another.
    if (sceneTopSpeed_ < 0) {
        sceneTopSpeed_ = topSpeed;
        sceneAccelleration_ = accelleration;
    }
    topSpeed = UpgradeEffects::topSpeedFor(sceneTopSpeed_);
    accelleration = UpgradeEffects::accellerationFor(sceneAccelleration_);
    brakeStartPoint = static_cast<float>(topSpeed / 4);
}

void MovementController::start() {
    // The object kept is the camera's parent, so the moves and shakes below act on the rig and not
    // on the camera itself.
    if (GameObject* camera = GameObject::findWithTag("MainCamera"))
        if (Transform* rig = camera->transform().parent()) cam = &rig->gameObject();
    playerRig = gameObject().getComponent<Rigidbody>();
    targetRotaion = math::identity();

    charHit = false;
    normalBrakePower = brakePower;
    applyUpgrades();

    initialX = transform().position().x;
    playerBoostJump = pointsGiven = isLevelComplete = isDead = false;

    // A restart moves the start point itself, which must happen before the top is placed on it
    // below. Clearing the flag makes the next start an ordinary one.
    if (SelectedPlayerInitializer::restartFlag) {
        Log::info("restartFlag True");
        SelectedPlayerInitializer::restartFlag = false;
        if (startPoint) startPoint->setPosition(Vec3(0, 5, -250));
        SoundManager::PlayMusic("BgMusic");
    }
    if (startPoint) transform().setPosition(startPoint->position());

    if (SceneViewManager* views = SceneViewManager::instance.get())
        if (views->spinnerStartFlag) views->spinnerStartFlag = false;

    if (animObject) anim = animObject->getComponent<Animation>();
    if (animObject2) anim2 = animObject2->getComponent<Animation>();
    if (handAnimParticle) handAnimParticle->setActive(false);

    followBossFlag = jumpFlag = flipFlag = false;

    // Only a level number divisible by six, such as 6 or 12, looks up the boss that FollowDragon()
    // later gives to the camera.
    if (LevelManager::instance && LevelManager::instance->playingLevelNum % 6 == 0)
        if (GameObject* boss = GameObject::findWithTag("LattuBoss")) LattuBossTemp = &boss->transform();

    if (playerRig) playerRig->setVelocity(Vec3(0));
    makeScoreEffects();
}

void MovementController::makeScoreEffects() {
    // A ring group's effect lasts a second; three cover groups taken in quick succession.
    constexpr int count = 3;
    if (!scoreEffect) return;
    for (int i = 0; i < count; ++i) {
        ConstructionScope building;
        GameObject* fx = scoreEffect();
        // If the factory yields nothing the filling stops; collectRing() rotates over however many
        // effects were made and copes with none.
        if (!fx) return;
        fx->setActive(false);
        scoreEffects_.push_back(fx->addComponent<PooledEffect>());
    }
    // Made after the scene load gave particle systems their room: theirs now,
    // not at the first ring mid-run.
    ParticleSystem::reserveAll();
}

void MovementController::onDestroy() {
    // A newer controller may already have registered itself in awake(), so the shared pointer is
    // cleared only while it still refers to this one.
    if (instance.get() == this) instance.reset();
    for (const Ref<PooledEffect>& fx : scoreEffects_)
        if (fx && !fx->gameObject().isDestroying()) destroy(&fx->gameObject());
}

// --- Every frame --------------------------------------------------------------

void MovementController::update() {
    // Extra pull after the road opened (once per frame, so it grows with the frame rate).
    if (addForceFlag && playerRig) playerRig->addForce(Vec3(0, -500, 0), ForceMode::Acceleration);

    // Fatal hit.
    if (WheelCollision::isWheelHit || LattuCollision::isLattuHit) charHit = true;
    if (charHit) {
        // The velocity has to be recorded first, because killCharacter() ends by destroying the
        // rigid body it is read from.
        getHitForce();
        killCharacter();
        return;
    }

    // Progress.
    if (stepProgress()) return;

    // Side limits and steering.
    stepSideLimits();

    // The hands push the top after a dash or the boss's death.
    if (RollOn::oppRollOnFlag || BossFight::bossDiedFlag) {
        // The flags can stay set for many frames, so a visible hand blocks a restart of the
        // animation. RewindHandAnimation() hides the pair, after which it may play again.
        const bool shown = (animObject && animObject->activeSelf()) || (animObject2 && animObject2->activeSelf());
        if (!shown) playHandAnimation();
    }
}

// Returns true only when the level has just been completed, which makes update() skip the steering
// for that frame.
bool MovementController::stepProgress() {
    if (!GlobalValues::gameStarted) return false;
    const float startZ = startPoint ? startPoint->position().z : 0.0f;
    // Progress is counted along z from the start point: with the start at -250, a top at z = 50
    // has covered 300.
    distanceCovered = transform().position().z - startZ;
    if (!isLevelComplete && !isDead)
        if (LevelBarScript* bar = LevelBarScript::instance.get()) bar->sliderUpdate(static_cast<int>(distanceCovered));
    GameManager* gm = GameManager::instance.get();
    if (gm && distanceCovered > static_cast<float>(gm->levelDistance)) {
        gm->LevelComplete();
        isLevelComplete = true;
        // Without this the next frame would still be past the distance and report the completion
        // again.
        setEnabled(false);
        return true;
    }
    return false;
}

void MovementController::stepSideLimits() {
    if (gameOver != 0) return;
    const Vec3 p = transform().position();
    if (p.x > -sideLimit && p.x < sideLimit) {
        if (GlobalValues::gameStarted) MovePlayerHorizontal();
        return;
    }
    // Exactly on a limit the top is neither steered nor pushed back; intended,
    // so a top resting on the edge keeps still until the next step moves it.
    if (p.x == -sideLimit || p.x == sideLimit) return;
    // The top is put slightly inside the limit, so that the next frame can take the steering
    // branch. With a limit of 10, x = -10.4 becomes -9.999.
    const float back = p.x < 0 ? -sideLimit + 0.001f : sideLimit - 0.001f;
    const float push = p.x < 0 ? 0.5f : -0.5f;
    transform().setPosition(withX(p, back));
    if (playerRig) {
        const Vec3 v = playerRig->velocity();
        // Only the sideways speed changes. At 60 frames per second the factor is 0.5, so beyond
        // the left limit a speed of -8 moves halfway to 0.5 and becomes -3.75.
        playerRig->setVelocity(math::lerp(v, withX(v, push), Time::deltaTime * 0.5f * 60.0f));
    }
}

void MovementController::MovePlayerHorizontal() {
    if (!playerRig) return;
    const float s = Time::timeScale;
    // The limit grows as time slows, to 150 at a time scale of 0.5. The test keeps a stopped clock
    // from causing a division by zero.
    const float limit = s > 0 ? 75.0f / s : 75.0f;
    const float h = math::clamp(RunInput::steering(touchpad ? touchpad->HorizontalValue() : 0.0f), -limit, limit);
    const Vec3 v = playerRig->velocity();
    // At 60 frames per second the factor is 1, so the sideways speed takes the input value at once
    // while y and z stay as they were.
    playerRig->setVelocity(math::lerp(v, withX(v, h), Time::deltaTime * 60.0f));
}

void MovementController::OnNamePlate() {
    if (namePosPlane) namePosPlane->setActive(true);
}

void MovementController::OffNamePlate() {
    if (namePosPlane) namePosPlane->setActive(false);
}

// --- Every physics step -------------------------------------------------------

void MovementController::fixedUpdate() {
    manageRigidBody();
}

// Shapes gravity and thrust first, then updates the height tier, and last uses that tier to decide
// whether the top still turns toward the surface.
void MovementController::manageRigidBody() {
    const float y = transform().position().y;

    // 1. Flight shaping.
    if (gameOver == 0) {
        // Gravity strengthens with height to bring a high jump down sooner: at y = 20 it is -22.8
        // instead of -9.8. At or below 0 the last value set stays in force.
        if (y > 0) {
            // The gravity is global: opponents and loose pieces feel it too.
            Physics::gravity = Vec3(0, -0.65f * y - 9.8f, 0);
            jumpFlag = false;
        }
        UIManager* ui = UIManager::instance.get();
        if (isGrounded) {
            airTime = 0;
            if (ui) ui->showAirTime(false);
            // The push comes from a routine that waits 0.1 s, so several may be pending at once.
            // triggerFlag withholds new ones after a fall or during a camera introduction.
            if (playerRig && playerRig->velocity().z < static_cast<float>(topSpeed) && !triggerFlag)
                startRoutine(moveForward());
        } else {
            if (playerRig) {
                const Vec3 v = playerRig->velocity();
                // The impulse opposes the whole velocity, so a fast top in the air loses sideways
                // and vertical speed as well as forward speed.
                if (v.z > brakeStartPoint && v.z > 10) playerRig->addForce(-10.0f * v, ForceMode::Impulse);
            }
            airTimePoints = 0;
            airTime += Time::deltaTime;
            // Hops of up to half a second do not bring up the display.
            if (airTime > 0.5f && ui) ui->showAirTime(true);
        }
    }

    // 2. Height tier, climbing in one pass; a new contact resets it to 0.
    if (heightFlag == 0 && y > 80) heightFlag = 1;
    // Because the tests run upward in order, one step at y = 600 takes the flag from 0 through 1
    // and 2 to 3.
    if (heightFlag == 1 && y > 400) heightFlag = 2;
    if (heightFlag == 2 && y > 500) heightFlag = 3;
    // This tier is reached from any lower value, even from -1 before the first contact.
    if (heightFlag < 10 && y > 700) heightFlag = 10;
    // Once a tier is set the top keeps its rotation, until a new contact resets the flag and
    // supplies a new target.
    if (heightFlag <= 0 && y <= 700)
        transform().setRotation(math::lerp(transform().rotation(), targetRotaion, Time::smoothDeltaTime * 10.0f));
}

// The push shrinks as the speed rises. With topSpeed 180 the quarter is 45 and the third is 60, so
// a speed of 30 gets four times the accelleration and a speed of 50 gets three times.
Routine MovementController::moveForward() {
    const float c = accelleration;
    co_await waitSeconds(0.1);
    // The kill sequence may have destroyed the body during the wait.
    if (!playerRig) co_return;
    const float vz = playerRig->velocity().z;
    const float quarter = static_cast<float>(topSpeed / 4);
    const float third = static_cast<float>(topSpeed / 3);
    const float half = static_cast<float>(topSpeed / 2);
    const float cruise = static_cast<float>(topSpeed) / 1.8f;
    float push = 0;
    if (vz < quarter)
        push = 4 * c;
    else if (vz > quarter && vz < third)
        push = 3 * c;
    else if (vz > third && vz < half)
        push = 2 * c;
    else if (vz > cruise)
        push = c;
    if (push != 0) playerRig->addForce(Vec3(0, 0, push), ForceMode::Acceleration);
}

// --- Contacts -----------------------------------------------------------------

void MovementController::onCollisionEnter(const Collision& c) {
    GameObject* other = c.gameObject;
    if (!other) return;
    const Vec3 v = playerRig ? playerRig->velocity() : Vec3(0);

    // 1. Landing on the road.
    if (other->compareTag("ground") && v.z > 10) {
        pointsGiven = true;
        // Air time becomes points in hundredths of a second: 0.75 s gives 75. It has to be read
        // here, since the next grounded physics step sets airTime back to 0. Less than a hundredth
        // gives no points and no drop effect.
        airTimePoints = static_cast<int>(airTime * 100);
        if (airTimePoints >= 1) {
            bonusShown = true;
            startRoutine(dropEffect());
        }
        isGrounded = true;
    }
    // 2. Jump pad.
    if (other->compareTag("boost")) {
        // The flag is raised half a second late, so that onCollisionStay() plays the landing shake
        // and sound on ground touched after the jump and not at the moment of take-off.
        startRoutine(BoostFlag(0.5f));
        MatColorChangeScript::jumpFlag = true;
        if (playerRig) {
            // The forward speed becomes 250 whatever it was before; the force that follows adds
            // the lift.
            playerRig->setVelocity(Vec3(v.x, v.y, 250));
            playerRig->addForce(Vec3(0, 5000, 250), ForceMode::Acceleration);
        }
        flipFlag = true;
        // Repeated pad contacts count as one jump until manageRigidBody() clears the flag.
        if (!jumpFlag) {
            jumpFlag = true;
            GameStatistics::Jump_X_times += 1;
        }
        playSound("Jump");
    }
    // 3. Lean toward the surface.
    if (c.contactCount() > 0) targetRotaion = upToNormal(c.getContact(0).normal);
    // 4. A new contact ends any height tier.
    if (heightFlag != 0) heightFlag = 0;
}

void MovementController::onCollisionStay(const Collision& c) {
    GameObject* other = c.gameObject;
    if (!other) return;
    if (other->compareTag("ground")) {
        if (playerBoostJump) {
            // Cleared at once, because this callback repeats for as long as the top rests on the
            // road.
            playerBoostJump = false;
            if (CamController::instance) CamController::instance->shakeCamOnLand();
            playSound("landing");
        }
        // The entry callback marks the top as grounded only above a forward speed of 10; this
        // covers slower contacts.
        isGrounded = true;
    }
    if (c.contactCount() > 0) targetRotaion = upToNormal(c.getContact(0).normal);
}

void MovementController::onCollisionExit(const Collision& c) {
    // Leaving one road piece clears the flag even if the top still touches another;
    // onCollisionStay() then sets it again.
    if (c.gameObject && c.gameObject->compareTag("ground")) isGrounded = false;
}

// --- Trigger volumes ------------------------------------------------------------

void MovementController::onTriggerEnter(Collider& other) {
    GameObject& volume = other.gameObject();
    // A volume at the top of the hierarchy has no parent, so the uses below have to test for null.
    Transform* parent = volume.transform().parent();

    // Breakable props.
    if (volume.compareTag("prop")) breakProp(volume, 0.2f);
    if (volume.compareTag("prop2")) breakProp(volume, 2.0f);
    // The scatter volume throws the pieces of its parent.
    if (volume.compareTag("propTrigger")) scatterProp(volume);
    // A ring: one per group; taking the same group again stops here.
    if (parent && parent->gameObject().compareTag("collectable"))
        if (!collectRing(volume)) return;
    // A block that drops for 3 s, then freezes.
    if (volume.compareTag("fallingDead") && parent && !parent->gameObject().getComponent<Rigidbody>()) {
        // Testing for an existing body keeps a second entry during the drop from adding another
        // one.
        auto* rb = parent->gameObject().addComponent<Rigidbody>();
        rb->setMass(10000);
        destroy(rb, 3.0f);
    }
    // Off the track.
    if (volume.compareTag("fellDown") && !triggerFlag) {
        // Besides blocking a second entry, the flag ends the forward thrust in manageRigidBody().
        triggerFlag = true;
        // One game over per run: the kill sequence may already have ended it.
        GameManager* gm = GameManager::instance.get();
        if (gm && !gm->gameOverFlag) gm->GameOver();
    }
    // Side pads.
    if (playerRig && (volume.compareTag("leftBoost") || volume.compareTag("rightBoost"))) {
        const Vec3 v = playerRig->velocity();
        // A left pad drives the top toward +x and a right pad toward -x, and each call takes 1 off
        // the forward speed. onTriggerStay() repeats it, so ten further calls on the pad cost 10
        // more.
        playerRig->setVelocity(Vec3(volume.compareTag("leftBoost") ? 20.0f : -20.0f, v.y, v.z - 1));
    }
    // Speed pad.
    if (volume.compareTag("boost") && playerRig) {
        // The same tag on a solid collider is the jump pad in onCollisionEnter(). Here the forward
        // speed is replaced, not increased: with topSpeed 180 it becomes 72.
        const Vec3 v = playerRig->velocity();
        playerRig->setVelocity(Vec3(v.x, v.y, static_cast<float>(topSpeed) / 2.5f));
    }
    // Camera introduction of a boss or cannon.
    if (volume.compareTag("CamTransition") && !triggerFlag) {
        // Stays set until CameraZoomLerp() finishes, which holds back the thrust in the meantime.
        triggerFlag = true;
        if (playerRig) playerRig->setVelocity(Vec3(0));
        // The follow script is switched off so that it does not compete with the routine for the
        // rig.
        if (Component* follow = followCamera()) follow->setEnabled(false);
        startRoutine(CameraZoomLerp());
        // With the volume inactive, the introduction cannot be triggered by it again.
        volume.setActive(false);
    }
    // A glowing brick flashes.
    if (volume.compareTag("MatObjects")) {
        if (auto* renderer = volume.getComponent<MeshRenderer>()) {
            if (ColorRefGroundBricks* colours = ColorRefGroundBricks::instance.get())
                renderer->material()->setColor(Material::glowColorProperty, colours->brickColor);
            startRoutine(ResetBrickMaterial(renderer));
        }
    }
}

void MovementController::onTriggerStay(Collider& other) {
    GameObject& volume = other.gameObject();
    if (playerRig && (volume.compareTag("leftBoost") || volume.compareTag("rightBoost"))) {
        const Vec3 v = playerRig->velocity();
        playerRig->setVelocity(Vec3(volume.compareTag("leftBoost") ? 20.0f : -20.0f, v.y, v.z - 1));
    }
    if (volume.compareTag("fallingDown") && !triggerFlag) {
        triggerFlag = true;
        if (playerRig) playerRig->setVelocity(Vec3(0));
        // From here on update() adds the extra downward pull.
        addForceFlag = true;
        // A trigger collider no longer carries the top, so it drops through the road.
        if (tempRoad && tempRoad->gameObject().compareTag("ground"))
            if (auto* box = tempRoad->gameObject().getComponent<BoxCollider>()) box->setIsTrigger(true);
    }
}

// Breaks a prop by giving its children rigid bodies of their own. The bodies go after 1 s and the
// whole prop after 1.5 s.
void MovementController::breakProp(GameObject& prop, float mass) {
    Transform& t = prop.transform();
    objectCount = t.childCount();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject& piece = t.child(i)->gameObject();
        // A piece that already has a body means the prop was broken before, so the rest is left
        // alone.
        if (piece.getComponent<Rigidbody>()) break;
        auto* rb = piece.addComponent<Rigidbody>();
        rb->setMass(mass);
        rb->setCollisionDetection(CollisionDetection::Continuous);
        // No object is passed, only the body, so the piece stops being simulated but stays visible
        // until the prop is destroyed.
        startRoutine(removeObject(nullptr, rb));
    }
    destroy(&prop, 1.5f);
}

void MovementController::scatterProp(GameObject& volume) {
    Transform* parent = volume.transform().parent();
    if (!parent) return;
    for (int i = 0; i < parent->childCount(); ++i) {
        GameObject& piece = parent->child(i)->gameObject();
        // The pieces thrown are the children listed before the first scatter volume, so the order
        // of the children matters.
        if (piece.compareTag("propTrigger")) break;
        const float r = static_cast<float>(Random::range(-2, 2));
        auto* rb = piece.getComponent<Rigidbody>();
        // The bodies normally come from breakProp(), which therefore has to run before the scatter
        // volume is entered.
        if (!rb) {
            Log::info("propTrigger: piece " + piece.name + " has no rigid body (the prop was not broken)");
            continue;
        }
        // The throw is mainly forward with a little lift; r = 1 gives an impulse of (5, 5, 80).
        rb->addForce(10.0f * Vec3(0.5f * r, 0.5f, 8), ForceMode::Impulse);
    }
}

// Returns false if the group has the same name as the last one taken, so groups that follow each
// other need different names. The volume must have a parent, which the caller checks.
bool MovementController::collectRing(GameObject& volume) {
    GameObject& group = volume.transform().parent()->gameObject();
    if (group.name == trigger) return false;
    trigger = group.name;
    if (!scoreEffects_.empty()) {
        PooledEffect* fx = scoreEffects_[nextScoreEffect_].get();
        // The effects are used in rotation: with three of them the index runs 0, 1, 2, 0.
        nextScoreEffect_ = (nextScoreEffect_ + 1) % scoreEffects_.size();
        if (fx) fx->show(volume.transform().position(), 1.0f);
    }
    destroy(&volume, 0.5f);
    if (GameManager::instance) GameManager::instance->collected();
    if (ScoreManager::instance) ScoreManager::instance->grantPoints(1);
    // The point is granted at once, but the text follows after 1.3 s, when the one-second effect
    // is over.
    startRoutine(UpdateScore(1.3f));
    playSound("GreenRingPickup");
    return true;
}

void MovementController::playSound(const char* name) {
    SoundManager::PlayEffect(name);
}

// Gives null when there is no rig or it has no follow script, so callers test the result.
Component* MovementController::followCamera() const {
    return cam ? cam->getComponent<CustomSmoothFollow>() : nullptr;
}

// --- Kill sequence ----------------------------------------------------------------

void MovementController::getHitForce() {
    // Only the velocity of the first hit is kept.
    if (recorded) return;
    hitForce = playerRig ? playerRig->velocity() : Vec3(0);
    recorded = true;
}

void MovementController::killCharacter() {
    if (killed_) return;
    killed_ = true;
    if (character) character->setActive(false);
    if (dummy) dummy->setActive(true);
    killEffect();
    Device::vibrate();
    // A value other than 0 switches off the side limits and the flight shaping.
    gameOver = 1;
    // One game over per run: a fall through "fellDown" may already have ended it.
    GameManager* gm = GameManager::instance.get();
    if (gm && !gm->gameOverFlag) gm->GameOver();
    isDead = true;
    CharacterCollision::isCharacterHit = false;
    charHit = false;
}

void MovementController::killEffect() {
    if (cam) Tween::shakePosition(cam, Vec3(2, 1, 0) * PlayerOptions::shakeScale(), 0.6f);
    Rigidbody* bikeBody = nullptr;
    if (bike) {
        // The bike needs a body of its own to be thrown, since the top's body is destroyed below;
        // one that exists is reused.
        bikeBody = bike->getComponent<Rigidbody>();
        if (!bikeBody) bikeBody = bike->addComponent<Rigidbody>();
    }
    Time::timeScale = 0.5f; // slow motion until the next scene load
    const float c = static_cast<float>(Random::range(-1, 1));
    // The random factor only picks the sideways direction: -1 gives an impulse of (-15, 90, 30).
    if (bikeBody) bikeBody->addForce(3.0f * Vec3(5 * c, 30, 10), ForceMode::Impulse);
    const float f = static_cast<float>(Random::range(-1, 1));
    if (dummy)
        if (auto* dummyBody = dummy->getComponent<Rigidbody>())
            dummyBody->addForce(2.0f * Vec3(5 * f, 30, 20), ForceMode::Impulse);
    if (Component* follow = followCamera()) follow->setEnabled(false);
    setEnabled(false);
    if (bike)
        if (auto* hull = bike->getComponent<MeshCollider>()) hull->setEnabled(true);
    if (bikeAnimator) bikeAnimator->setEnabled(false);
    // The sphere gives way to the bike's own hull, enabled just above.
    if (auto* sphere = gameObject().getComponent<SphereCollider>()) sphere->setEnabled(false);
    // Routines still waiting at this point must test playerRig before using it, as moveForward()
    // does.
    if (playerRig) destroy(playerRig.get());
}

// --- Hands ------------------------------------------------------------------------

void MovementController::playHandAnimation() {
    if (animObject) animObject->setActive(true);
    if (animObject2) animObject2->setActive(true);
    if (anim) anim->play("HandAnim");
    if (anim2) anim2->play("HandAnim");
    // During a run the particles appear at 0.4 s, the hands disappear at 2.35 s and the particles
    // go 1.2 s later, at 3.55 s.
    if (GlobalValues::gameStarted) startRoutine(HandParticle(0.4f));
    startRoutine(RewindHandAnimation(2.35f));
}

Routine MovementController::HandParticle(float t) {
    co_await waitSeconds(t);
    if (handAnimParticle) handAnimParticle->setActive(true);
}

Routine MovementController::HandParticleOff(float t) {
    co_await waitSeconds(t);
    if (handAnimParticle) handAnimParticle->setActive(false);
}

Routine MovementController::RewindHandAnimation(float t) {
    co_await waitSeconds(t);
    // If something else has hidden one of the hands meanwhile, both are left as they are.
    const bool both = animObject && animObject->activeSelf() && animObject2 && animObject2->activeSelf();
    if (!both) co_return;
    animObject->setActive(false);
    animObject2->setActive(false);
    if (GlobalValues::gameStarted) startRoutine(HandParticleOff(1.2f));
}

// --- View moves ---------------------------------------------------------------------

void MovementController::moveToGameplay(Vec3 toPoint) {
    const Vec3 p = transform().position();
    // The height is kept, so only the place on the track changes.
    transform().setPosition(Vec3(toPoint.x, p.y, toPoint.z));
}

void MovementController::moveToHome(Vec3 toPoint) {
    if (playerRig) {
        const Vec3 v = playerRig->velocity();
        playerRig->setVelocity(Vec3(v.x, v.y, 250));
    }
    transform().setPosition(Vec3(toPoint.x, 1, toPoint.z));
    const Vec3 p = transform().position();
    // At 60 frames per second the factor is 1, which puts the top on the centre line, x = 0, in a
    // single call.
    transform().setPosition(withX(p, math::lerp(p.x, 0.0f, Time::deltaTime * 60.0f)));
}

// --- Camera switches and moves ----------------------------------------------------------

void MovementController::FollowDragon() {
    followBossFlag = true;
    auto* follow = cam ? cam->getComponent<CustomSmoothFollow>() : nullptr;
    if (!follow) return;
    // This is the transform start() looked up, so the call belongs to a level that has a boss.
    follow->bike = LattuBossTemp;
    follow->target = LattuBossTemp;
    follow->distance = 22;
    follow->height = 25;
    follow->setEnabled(true);
}

void MovementController::FollowBackPlayerAgain() {
    followBossFlag = false;
    auto* follow = cam ? cam->getComponent<CustomSmoothFollow>() : nullptr;
    if (!follow) return;
    // The script is off while its targets and offsets change, and runs again only when all of them
    // are set.
    follow->setEnabled(false);
    follow->bike = &transform();
    GameObject* target = GameObject::findWithTag("followTarget");
    follow->target = target ? &target->transform() : nullptr;
    follow->distance = 25;
    follow->height = 8;
    follow->setEnabled(true);
}

Routine MovementController::CameraZoomLerp() {
    if (!cam) co_return;
    // This reference is good only while cam is, which is why cam is tested again after each wait.
    Transform& rig = cam->transform();
    const float s = Time::time;
    const float moveLength = 2.0f;
    const float turnLength = 0.8f;
    const Vec3 start = rig.position();
    const Vec3 goalPosition(start.x, 30, start.z + 150);
    // The goal takes the rig's quaternion y and z components as Euler degrees
    // (near 0 when it looks down the track); kept on purpose.
    const Quat q = rig.rotation();
    const Quat goalRotation = math::euler(45, q.y, q.z);
    bool moveFrame = true;
    // The shorter length, 0.8 s, ends the loop, and the goal is then set exactly. Moving and
    // turning take alternate frames; at 0.4 s the factors are 0.2 for the move and 0.5 for the
    // turn, each applied to what remains.
    while (Time::time < s + turnLength && Time::time < s + moveLength) {
        if (!cam) co_return;
        if (moveFrame)
            rig.setPosition(math::lerp(rig.position(), goalPosition, (Time::time - s) / moveLength));
        else
            rig.setRotation(math::lerp(rig.rotation(), goalRotation, (Time::time - s) / turnLength));
        moveFrame = !moveFrame;
        co_await nextFrame();
    }
    if (!cam) co_return;
    rig.setPosition(goalPosition);
    rig.setRotation(goalRotation);
    co_await waitSeconds(2);
    if (!cam) co_return;
    BossFight::damageBarFlag = true;
    if (Component* follow = followCamera()) follow->setEnabled(true);
    const Quat now = rig.rotation();
    rig.setRotation(math::euler(15, now.y, now.z));
    // Lets the thrust in manageRigidBody() and the guarded triggers work again.
    triggerFlag = false;
}

Routine MovementController::CameraUpLerp() {
    if (!cam) co_return;
    Transform& rig = cam->transform();
    const float s = Time::time;
    const float length = 0.7f;
    const Vec3 p = rig.position();
    const Vec3 goal(p.x, 40, p.z);
    while (Time::time < s + length) {
        if (!cam) co_return;
        rig.setPosition(math::lerp(rig.position(), goal, (Time::time - s) / length));
        co_await waitSeconds(0.025);
    }
    if (!cam) co_return;
    rig.setPosition(goal);
    // The zoom reads the rig's position when it begins, so the rise has to be finished first; from
    // there it descends from 40 to 30.
    co_await CameraZoomLerp();
}

Routine MovementController::FollowDragonMove() {
    if (!cam) co_return;
    Transform& rig = cam->transform();
    const float s = Time::time;
    const Vec3 goal = rig.position() + Vec3(0, 0, 50);
    while (Time::time < s + 1.5f) {
        if (!cam) co_return;
        // At 60 frames per second each frame closes 2.5% of what remains. After 1.5 s about a
        // tenth of the 50 units is left, and the last line covers it.
        rig.setPosition(math::lerp(rig.position(), goal, Time::deltaTime * 1.5f));
        co_await nextFrame();
    }
    if (cam) rig.setPosition(goal);
}

// --- Small routines ---------------------------------------------------------------------

Routine MovementController::dropEffect() {
    if (bikeAnimator) bikeAnimator->crossFade("dropEffectBike", 1);
    co_await waitSeconds(1);
    if (bikeAnimator) bikeAnimator->crossFade("stillBike", 1);
    co_await waitSeconds(0.2);
    co_await waitSeconds(0.7);
}

Routine MovementController::BoostFlag(float t) {
    co_await waitSeconds(t);
    playerBoostJump = true;
}

Routine MovementController::UpdateScore(float d) {
    co_await waitSeconds(d);
    if (UIManager::instance) UIManager::instance->UpdateScoreText();
}

Routine MovementController::removeObject(Ref<GameObject> obj, Ref<Rigidbody> rig) {
    co_await waitSeconds(1);
    if (rig) destroy(rig.get());
    if (obj) destroy(obj.get(), 0.5f);
}

Routine MovementController::ResetBrickMaterial(Ref<MeshRenderer> mat) {
    // The brick or the colour source may be gone after the wait, so both are tested before the
    // colour is restored.
    co_await waitSeconds(1.3);
    if (mat && ColorRefGroundBricks::instance)
        mat->material()->setColor(Material::glowColorProperty, ColorRefGroundBricks::instance->brickResetColor);
}

} // namespace spin
