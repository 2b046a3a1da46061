#include "testing/Autopilot.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <string>

#include "boss/BossFight.h"
#include "content/interface/HomeView.h"
#include "content/interface/HouseAdCards.h"
#include "content/interface/LevelInterface.h"
#include "content/interface/NotificationCanvas.h"
#include "content/prefabs/HazardZone.h"
#include "core/GameManager.h"
#include "core/GlobalValues.h"
#include "core/SceneViewManager.h"
#include "opponents/RollOn.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/LogText.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "player/MovementController.h"
#include "ui/UIManager.h"

namespace spin {
namespace {
// Lanes the top can take, across the road inside the side limits.
constexpr float laneLimit = 11.5f;
constexpr float laneStep = 0.5f;
// Room kept between the top's sphere and a deadly object's side.
constexpr float clearance = 1.5f + 1.2f;
constexpr int refreshFrames = 4;

bool isDeadly(const GameObject& g) {
    return g.compareTag("dead") || g.compareTag("fallingDead");
}
// Not deadly themselves, but a careful player keeps clear of them: breakable
// props (their loose crates can stop the top and tip it over) and the opening
// of a road that gives way.
bool isObstacle(const GameObject& g) {
    return g.compareTag("prop") || g.compareTag("prop2") || g.compareTag("fallingDown");
}
} // namespace

bool Autopilot::install(std::string_view mode) {
    if (mode == "finish") return install(AutopilotMode::Finish);
    if (mode == "crash") return install(AutopilotMode::Crash);
    if (mode == "finish-collect") return install(AutopilotMode::FinishCollect);
    Log::error("--autoplay: unknown mode \"" + LogText::clean(mode) + "\" (finish, crash, finish-collect)");
    return false;
}

bool Autopilot::install(AutopilotMode mode) {
    uninstall();
    GameObject* go = GameObject::create("Autopilot");
    keepOnLoad(go);
    Autopilot* a = go->addComponent<Autopilot>();
    a->mode = mode;
    instance = a;
    return true;
}

void Autopilot::uninstall() {
    if (Autopilot* a = instance.get()) {
        a->holdSteering(0);
        destroy(&a->gameObject());
    }
    instance.reset();
}

void Autopilot::onDestroy() {
    holdSteering(0);
    if (instance.get() == this) instance.reset();
}

void Autopilot::update() {
    const auto started = std::chrono::steady_clock::now();
    step();
    secondsSpent += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void Autopilot::step() {
    const Ref<SceneViewManager> views = SceneViewManager::instance;
    if (!(views == seenScene_)) {
        seenScene_ = views;
        homeTime_ = resultTime_ = 0;
        alertPutOff_ = false;
        hazards_.clear();
        hazards_.reserve(256); // a level's worth at once, so the driver does not allocate mid-run
        candidates_.clear();
        listedAtMade_ = 0;
        opponent_.reset();
        ring_.reset();
        refreshCountdown_ = 0;
    }
    MovementController* top = MovementController::instance.get();
    GameManager* gm = GameManager::instance.get();
    const bool runOver = (gm && gm->gameOverFlag) || (top && top->isLevelComplete);
    if (!GlobalValues::gameStarted) {
        holdSteering(0);
        homeStep();
    } else if (runOver || !top || !top->enabled()) {
        holdSteering(0);
        resultStep();
    } else {
        runStep();
    }
}

void Autopilot::homeStep() {
    if (!enabledInHome || !SceneViewManager::instance) return;
    homeTime_ += Time::unscaledDeltaTime;
    if (homeTime_ < playDelay) return;
    if (clickNamed(HouseAdCards::CLOSE)) return; // an ad card over the home view is closed first, as a player would
    // An unlock alert is put off for later, the day's reward and the offline
    // earnings are taken, as a player would; Play comes once their panels
    // have closed (about 2 s after a claim).
    if (clickNamed(notificationButtons::CLOSE) || clickNamed(homeButtons::DAILY_CLAIM) ||
        clickNamed(homeButtons::OFFLINE_COLLECT)) {
        homeTime_ = playDelay - 2.5f;
        return;
    }
    if (clickNamed(buttons::PLAY)) ++playClicks_;
    homeTime_ = 0; // a click that something covered is tried again after the delay
}

void Autopilot::resultStep() {
    if (mode != AutopilotMode::FinishCollect) return;
    UIManager* ui = UIManager::instance.get();
    if (!ui) return;
    const bool won = ui->levelCompleteScreen && ui->levelCompleteScreen->activeInHierarchy();
    const bool lost = ui->gameOverScreen && ui->gameOverScreen->activeInHierarchy();
    if (!won && !lost) return;
    resultTime_ += Time::unscaledDeltaTime;
    if (resultTime_ < resultDelay) return;
    // An alert over the screen is put off; a lost run is tried again, so that
    // playing on never stops at a game over. A click that something covered
    // is tried again after the delay.
    resultTime_ = 0;
    if (!alertPutOff_ && clickNamed(notificationButtons::CLOSE)) {
        alertPutOff_ = true;
        return;
    }
    if (clickNamed(won ? buttons::LC_COLLECT : buttons::RESTART)) ++resultClicks_;
}

void Autopilot::runStep() {
    Transform& t = MovementController::instance->transform();
    const Vec3 p = t.position();
    if (--refreshCountdown_ <= 0) {
        refreshHazards(p.z);
        refreshCountdown_ = refreshFrames;
    }
    float dashX = 0;
    if (mode == AutopilotMode::Crash)
        wantedX_ = crashLane(p.x, p.z);
    else if (opponentLane(p.z, dashX) || ringLane(p.z, dashX))
        wantedX_ = dashX;
    else
        wantedX_ = chooseLane(p.x, p.z);
    if (p.x < wantedX_ - deadBand)
        holdSteering(1);
    else if (p.x > wantedX_ + deadBand)
        holdSteering(-1);
    else
        holdSteering(0);
}

// Whether an object can ever matter to a refresh: tags and the components
// that mark hazards are set when the pieces are built.
bool Autopilot::isCandidate(const GameObject& g) {
    return g.getComponent<HazardZone>() || g.compareTag("Opponent") || g.compareTag("Boss") ||
           g.compareTag("collectable") || isDeadly(g) || isObstacle(g);
}

void Autopilot::listCandidates() {
    candidates_.clear();
    candidates_.reserve(1024);
    World::visitAll(true, [&](GameObject& g) {
        if (isCandidate(g)) candidates_.emplace_back(&g);
        return true;
    });
    listedAtMade_ = World::objectsMade();
    listedAtAttached_ = Engine::componentsAttached();
}

void Autopilot::refreshHazards(float topZ) {
    if (listedAtMade_ != World::objectsMade() || listedAtAttached_ != Engine::componentsAttached()) listCandidates();
    hazards_.clear();
    opponent_.reset();
    ring_.reset();
    float nearestOpponent = 1e9f, nearestRing = 1e9f;
    // What a walk of the active scene would reach: active in hierarchy and not being destroyed.
    for (const Ref<GameObject>& ref : candidates_)
        if (GameObject* g = ref.get(); g && g->activeInHierarchy() && !g->isDestroying())
            consider(*g, topZ, nearestOpponent, nearestRing);
}

void Autopilot::consider(GameObject& g, float topZ, float& nearestOpponent, float& nearestRing) {
    // Steering clear, a moving hazard counts with all the space it can
    // strike, not only where its deadly parts are this frame.
    if (auto* zone = g.getComponent<HazardZone>(); zone && mode != AutopilotMode::Crash && zone->isActiveAndEnabled()) {
        Vec3 lo, hi;
        zone->worldBox(lo, hi);
        if (hi.z >= topZ - 2 && lo.z <= topZ + lookAhead) hazards_.push_back({lo.x, hi.x, lo.z, hi.z});
    }
    if (g.compareTag("Opponent"))
        if (auto* roll = g.getComponent<RollOn>(); roll && !roll->rollFlag && g.transform().parent()) {
            Transform* root = g.transform().parent();
            const float z = root->position().z;
            if (z > topZ - 1 && z < topZ + lookAhead && z < nearestOpponent) {
                nearestOpponent = z;
                opponent_ = root;
            }
        }
    // A living boss is dashed like an opponent, three times over.
    if (g.compareTag("Boss"))
        if (auto* fight = g.getComponent<BossFight>(); fight && fight->count_Die > 0 && g.transform().parent()) {
            Transform* root = g.transform().parent();
            const float z = root->position().z;
            if (z > topZ - 1 && z < topZ + lookAhead && z < nearestOpponent) {
                nearestOpponent = z;
                opponent_ = root;
            }
        }
    if (g.compareTag("collectable")) {
        const float z = g.transform().position().z;
        if (z > topZ + 8 && z < topZ + lookAhead && z < nearestRing) {
            nearestRing = z;
            ring_ = &g.transform();
        }
    }
    if (mode == AutopilotMode::Crash ? !isDeadly(g) : !(isDeadly(g) || isObstacle(g))) return;
    for (const auto& component : g.components()) {
        auto* c = componentTypes::as<Collider>(component.get());
        if (!c || c->isDestroying() || !c->isActiveAndEnabled()) continue;
        const Bounds b = c->bounds();
        if (b.max().z < topZ - 2 || b.min().z > topZ + lookAhead) continue;
        hazards_.push_back({b.min().x, b.max().x, b.min().z, b.max().z});
    }
}

float Autopilot::chooseLane(float topX, float topZ) const {
    if (hazards_.empty()) return math::clamp(topX, -laneLimit, laneLimit);
    float best = topX, bestScore = -1e9f;
    for (float x = -laneLimit; x <= laneLimit + 1e-3f; x += laneStep) {
        float room = 1e9f;
        for (const Hazard& h : hazards_) {
            if (h.maxZ < topZ - 2) continue;
            const float gap = x < h.minX ? h.minX - x : (x > h.maxX ? x - h.maxX : -(std::min(x - h.minX, h.maxX - x)));
            // Nearer objects count for more than far ones.
            const float ahead = std::max(0.0f, h.minZ - topZ);
            room = std::min(room, gap + ahead * 0.02f);
        }
        const float score = std::min(room, clearance + 2.0f) - std::fabs(x - topX) * 0.05f;
        if (score > bestScore) {
            bestScore = score;
            best = x;
        }
    }
    return best;
}

bool Autopilot::laneClear(float x, float fromZ, float toZ) const {
    for (const Hazard& h : hazards_)
        if (h.minZ < toZ && h.maxZ > fromZ && x > h.minX - clearance && x < h.maxX + clearance) return false;
    return true;
}

bool Autopilot::opponentLane(float topZ, float& x) const {
    if (!opponent_ || !opponent_->gameObject().activeInHierarchy()) return false;
    const Vec3 o = opponent_->position();
    if (o.z < topZ - 1) return false;
    x = math::clamp(o.x, -laneLimit, laneLimit);
    return laneClear(x, topZ - 2, o.z + 4);
}

// Rings only while nothing deadly is near: a clear lane matters more.
bool Autopilot::ringLane(float topZ, float& x) const {
    if (!ring_ || !ring_->gameObject().activeInHierarchy()) return false;
    const Vec3 r = ring_->position();
    x = math::clamp(r.x, -laneLimit, laneLimit);
    return laneClear(x, topZ - 2, r.z + 60);
}

float Autopilot::crashLane(float topX, float topZ) const {
    const Hazard* nearest = nullptr;
    for (const Hazard& h : hazards_)
        if (h.maxZ >= topZ && (!nearest || h.minZ < nearest->minZ)) nearest = &h;
    if (!nearest) return topX;
    return math::clamp((nearest->minX + nearest->maxX) * 0.5f, -laneLimit, laneLimit);
}

void Autopilot::holdSteering(int direction) {
    if (direction == steering_) return;
    if (steering_ < 0) Input::injectKeyUp(SDL_SCANCODE_LEFT);
    if (steering_ > 0) Input::injectKeyUp(SDL_SCANCODE_RIGHT);
    if (direction < 0) Input::injectKeyDown(SDL_SCANCODE_LEFT);
    if (direction > 0) Input::injectKeyDown(SDL_SCANCODE_RIGHT);
    steering_ = direction;
}

bool Autopilot::clickNamed(std::string_view name) {
    Button* found = nullptr;
    World::visitAll(false, [&](GameObject& g) {
        if (g.name == name)
            if (auto* b = g.getComponent<Button>(); b && b->isInteractable()) found = b;
        return found == nullptr;
    });
    if (!found) return false;
    auto* rect = found->gameObject().getComponent<RectTransform>();
    if (!rect) return false;
    Canvas::updateLayouts();
    const Vec2 at = rect->worldCenter();
    // Down now, up in the next frame's input stage: a click like a player's.
    Input::injectPointerDown(at);
    Input::injectPointerUp(at);
    return true;
}

} // namespace spin
