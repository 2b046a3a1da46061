/*
 * Switches one level scene between the home view, where the top rides on looping roads, and
 * gameplay. start() picks the first view from the stored home flag; switchToGameplay() and
 * switchToHome() change it later without loading a scene. Each switch sets the driving components,
 * the Manager object, the name plate and GlobalValues::gameStarted together, and announces the
 * view through viewShown. While gameStarted is false, update() keeps recording where the top is,
 * and switchToGameplay() relies on that position.
 */
#include "core/SceneViewManager.h"

#include "core/AutomatedBikeMovementScript.h"
#include "core/GameManager.h"
#include "core/GlobalValues.h"
#include "core/LevelBarScript.h"
#include "core/LevelManager.h"
#include "core/ScoreManager.h"
#include "core/SoundManager.h"
#include "core/StoredKeys.h"
#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "player/LattuCollision.h"
#include "player/MovementController.h"
#include "track/SartingRoadsLooper.h"

namespace spin {
namespace {
// Null when there is no top or it has no controller, so callers test the result before use.
MovementController* controllerOf(Transform* top) {
    return top ? top->gameObject().getComponent<MovementController>() : nullptr;
}
template <class T>
void enableOn(Transform* top, bool on) {
    if (!top) return;
    if (T* c = top->gameObject().getComponentInChildren<T>(true)) c->setEnabled(on);
}
void resetScore() {
    if (ScoreManager* s = ScoreManager::instance.get()) {
        s->totalScore = 0;
        s->multiplier = 1;
    }
}
} // namespace

void SceneViewManager::awake() {
    instance = this;
    if (auto* top = GameObject::findObjectOfType<LattuCollision>()) tempPlayer = &top->transform();
    // The level loader sets this key to 1 before it loads a level, which is how the first scene
    // opens in the home view.
    showMainScreen = keys::home.get();
}

void SceneViewManager::onDestroy() {
    // Cleared only while it still points here, so destroying an old manager cannot wipe out a
    // newer one that has already taken its place.
    if (instance.get() == this) instance.reset();
}

void SceneViewManager::start() {
    // A second search, for a top that could not be found yet during awake().
    if (!tempPlayer)
        if (auto* top = GameObject::findObjectOfType<LattuCollision>()) tempPlayer = &top->transform();
    MovementController* mc = controllerOf(tempPlayer.get());

    if (showMainScreen == 1) {
        // The request is used up once read: a later scene load that does not set it again goes
        // straight into a run.
        keys::home.set(0);
        if (mc) mc->startPoint = dummyInitialPoint;
        viewShown.raise(View::Home);
        enableOn<AutomatedBikeMovementScript>(tempPlayer.get(), true);
        if (Manager) Manager->setActive(false);
        enableOn<SartingRoadsLooper>(tempPlayer.get(), true);
        resetScore();
        GlobalValues::gameStarted = false;
        if (mc) mc->OffNamePlate();
        // The hands play for one second and then hold their pose until switchToGameplay() sets
        // them moving again.
        startRoutine(pauseHands(1));
    } else {
        if (mc) mc->startPoint = bikeStartPoint;
        enableOn<SartingRoadsLooper>(tempPlayer.get(), false);
        enableOn<AutomatedBikeMovementScript>(tempPlayer.get(), false);
        showHands(false);
        viewShown.raise(View::Gameplay);
        if (Manager) Manager->setActive(true);
        GlobalValues::gameStarted = true;
        if (mc) mc->OnNamePlate();
    }
    // The top's own start may have run before this one and placed it at the
    // point it was created with: put it at the point this view chose.
    if (mc && mc->startPoint) tempPlayer->setPosition(mc->startPoint->position());
}

void SceneViewManager::update() {
    // Recording stops once the run starts, so the value stays at the last place the top had in the
    // home view.
    if (!GlobalValues::gameStarted && tempPlayer) tempPlayerPos = tempPlayer->position();
}

void SceneViewManager::switchToGameplay() {
    MovementController* mc = controllerOf(tempPlayer.get());
    // The gameplay objects, the level bar and the game screen come on first.
    if (Manager) Manager->setActive(true);
    // The start() methods of GameManager and LevelManager skip the bar when it has no live
    // instance, so its distance and labels are given again now that the gameplay objects are on.
    if (GameManager* gm = GameManager::instance.get())
        if (LevelBarScript* bar = LevelBarScript::instance.get())
            bar->SetHitsToCompleteLevel(static_cast<float>(gm->levelDistance));
    if (LevelManager* lm = LevelManager::instance.get()) lm->setUI();
    viewShown.raise(View::Gameplay);
    enableOn<AutomatedBikeMovementScript>(tempPlayer.get(), false);
    if (!bikeStartPoint) return;
    // The looping home roads jump ahead to where the race begins, and the top
    // follows them there, keeping the sideways place it had in the home view.
    if (SartingRoadsLooper* looper = SartingRoadsLooper::instance.get())
        looper->jumpToGameplay(bikeStartPoint->position().z);
    if (mc) mc->moveToGameplay(bikeStartPoint->position());
    // Sideways from the top, height and distance from the start point: a top at x 1.5 and a start
    // point at (0, 0.5, 200) give (1.5, 0.5, 200). The recorded x is used because the calls above
    // may already have moved the top.
    tempBikeStPt = Vec3(tempPlayerPos.x, bikeStartPoint->position().y, bikeStartPoint->position().z);
    // The start point itself moves too, so later reads of it agree with where the top was placed.
    bikeStartPoint->setPosition(tempBikeStPt);
    if (mc && mc->startPoint) mc->startPoint->setPosition(tempBikeStPt);
    if (tempPlayer) tempPlayer->setPosition(tempBikeStPt);
    // The road loop only runs in the home view.
    enableOn<SartingRoadsLooper>(tempPlayer.get(), false);
    // The hands push the top off, then fade.
    setHandSpeed(1);
    startRoutine(handsFade(2));
    // The race is on: plates, music.
    GlobalValues::gameStarted = true;
    if (mc) mc->OnNamePlate();
    SoundManager::PlayMusic("BgMusic");
    spinnerStartFlag = true;
}

void SceneViewManager::switchToHome() {
    MovementController* mc = controllerOf(tempPlayer.get());
    enableOn<SartingRoadsLooper>(tempPlayer.get(), true);
    if (mc && dummyInitialPoint) mc->moveToHome(dummyInitialPoint->position());
    if (mc) mc->startPoint = dummyInitialPoint;
    enableOn<AutomatedBikeMovementScript>(tempPlayer.get(), true);
    if (Manager) Manager->setActive(false);
    viewShown.raise(View::Home);
    resetScore();
    GlobalValues::gameStarted = false;
    if (mc) mc->OffNamePlate();
}

// Speed 0 freezes "HandAnim" in its current pose and 1 lets it run on. A missing hand, animation
// or state is skipped, so one hand alone still works.
void SceneViewManager::setHandSpeed(float speed) {
    MovementController* mc = controllerOf(tempPlayer.get());
    if (!mc) return;
    for (GameObject* hand : {mc->animObject.get(), mc->animObject2.get()}) {
        if (!hand) continue;
        if (auto* anim = hand->getComponent<Animation>())
            if (AnimationState* s = anim->state("HandAnim")) s->speed = speed;
    }
}

void SceneViewManager::showHands(bool on) {
    MovementController* mc = controllerOf(tempPlayer.get());
    if (!mc) return;
    if (mc->animObject) mc->animObject->setActive(on);
    if (mc->animObject2) mc->animObject2->setActive(on);
}

Routine SceneViewManager::pauseHands(float seconds) {
    co_await waitSeconds(seconds);
    setHandSpeed(0);
}

// The hands get two seconds to finish their push before they are hidden; their speed is left at 1,
// not at the paused 0.
Routine SceneViewManager::handsFade(float seconds) {
    co_await waitSeconds(seconds);
    setHandSpeed(1);
    showHands(false);
}

} // namespace spin
