// One scene serves both the home view and the race. The builder lays
// out, in this order (awake runs in the same order once the scene is built):
//   lighting and sky; the persistent statistics, sound and notification
//   holders; the run's managers; the camera rig; the follow target; the
//   interface; the start points, the starting roads, the gameplay start road,
//   the win effect and the notification camera;
//   the "Manager" group holding the level's own pieces (inactive in the home
//   view); the player's creation, the wiring that needs the created top, and
//   the view switch last, so that it finds the top when it is created.
#include "content/scenes/LevelScene.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "camera/CamController.h"
#include "camera/CustomSmoothFollow.h"
#include "camera/FollowTarget.h"
#include "camera/OpeningFraming.h"
#include "camera/TempFollowScript.h"
#include "content/audio/MusicLoader.h"
#include "content/audio/Sounds.h"
#include "content/interface/InterfaceKit.h"
#include "content/interface/LevelInterface.h"
#include "content/interface/NotificationCanvas.h"
#include "content/prefabs/BossPieces.h"
#include "content/prefabs/MeshObjects.h"
#include "content/prefabs/PlayerTop.h"
#include "content/prefabs/RosterTops.h"
#include "content/prefabs/ServiceHolders.h"
#include "content/prefabs/TrackPieces.h"
#include "content/scenes/LevelFile.h"
#include "content/scenes/RaceSetup.h"
#include "core/GameManager.h"
#include "core/GlobalValues.h"
#include "core/LevelManager.h"
#include "core/SceneViewManager.h"
#include "core/ScoreManager.h"
#include "core/SelectedPlayerInitializer.h"
#include "core/SoundManager.h"
#include "core/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/input/SteeringTarget.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "player/ConfettiShower.h"
#include "player/Touchpad.h"
#include "roster/GameStatistics.h"
#include "roster/RosterLayers.h"
#include "track/ColorRefGroundBricks.h"
#include "ui/UIManager.h"

namespace spin {
namespace {

// Where the views put the top. The home view runs on the starting roads far
// ahead of the level, so that nothing of the race is met there.
constexpr float startingRoadsZ = 4000;
const Vec3 homeStart{0, 1, startingRoadsZ - 200};
const Vec3 gameplayStart{0, 5, -250};
constexpr int startingRoadCount = 3;

// Runs a function when it awakes: wiring that needs objects created by the
// awake of a component built before it (the player's top).
class SceneWiring : public Component {
public:
    std::function<void()> wire;
    void awake() override {
        if (wire) wire();
        wire = nullptr;
    }
};

LevelSceneParts& lastParts() {
    static LevelSceneParts parts;
    return parts;
}

void buildLighting() {
    GameObject* sun = GameObject::create("Directional Light");
    sun->transform().setEulerAngles({48, -35, 0});
    auto* light = sun->addComponent<Light>();
    light->color = Color(1.0f, 0.96f, 0.88f, 1);
    light->intensity = 1.05f;
    RenderSettings::ambientLight = Color(0.50f, 0.50f, 0.62f, 1);
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color(0.93f, 0.80f, 0.90f, 1);
    RenderSettings::fogStartDistance = 150.0f;
    RenderSettings::fogEndDistance = 900.0f;
}

void buildPersistentHolders() {
    GameObject::create("GameStatistics")->addComponent<GameStatistics>();
    GameObject* sound = GameObject::create("SoundManager");
    auto* sm = sound->addComponent<SoundManager>();
    MusicLoader::supply(*sm);
    sm->sounds = Sounds::sounds();
    buildServiceHolders();
}

GameObject* buildManagers(const LevelLayout& layout) {
    GameObject* m = GameObject::create("GameManagers");
    m->addComponent<GlobalValues>();
    m->addComponent<GameManager>()->levelDistance = layout.distance;
    m->addComponent<LevelManager>();
    m->addComponent<ScoreManager>();
    m->addComponent<ColorRefGroundBricks>();
    return m;
}

// A short burst of sparks: the upgrade-buy effect and the multiplier blast.
GameObject* buildSparkBurst(const char* name, Color color, int count) {
    GameObject* go = GameObject::create(name);
    auto* ps = go->addComponent<ParticleSystem>();
    ps->looping = false;
    ps->duration = 1;
    ps->rateOverTime = 0;
    ps->bursts = {{0.0f, count}};
    ps->shape = EmitShape::Sphere;
    ps->radius = 0.6f;
    ps->startSpeed = {6, 14};
    ps->startSize = {0.25f, 0.6f};
    ps->startLifetime = {0.5f, 1.0f};
    ps->startColor = color;
    ps->colorAtEnd = Color(1, 1, 1, 0);
    ps->sizeAtEnd = 0.2f;
    ps->drag = 1.5f;
    ps->glow = 0.8f;
    ps->maxParticles = count;
    return go;
}

struct RigParts {
    GameObject* rig;
    GameObject* camera;
};

// How each opening frames the top: the point the follow camera keeps its
// distance and height from (an offset from the top), the point the fly-in
// swings in on, and the camera's own pitch on the rig, added to the follow's.
// Both put the top in the lower third with the road ahead above it; the
// rotating opening ends on a long, low follow, so its points sit higher
// and further back to keep the top off the horizon. The fly-in's point is
// where it ends level with the follow camera's place (10 behind and 5 above
// the follow's point), so the handover needs no climb; OpeningFraming holds
// the top's height on screen until the follow camera has eased out.
struct Framing {
    Vec3 lookOffset;
    Vec3 flyInOffset;
    float cameraPitch;
};

Framing framingFor(const LevelLayout& layout) {
    if (layout.opening == "rotating") return {Vec3(0, 8, -11), Vec3(0, 11.2f, -17), -8};
    return {Vec3(0, 3, 0), Vec3(0, 3, 0), 11};
}

// A point that rides with the top at a fixed offset: a FollowTarget copying
// the top under a parent that stays put at the offset.
GameObject* buildTopMarker(const char* name, Vec3 offset) {
    GameObject* lift = GameObject::create(std::string(name) + "Offset");
    lift->transform().setPosition(offset);
    return GameObject::create(name, &lift->transform());
}

RigParts buildCameraRig(const LevelLayout& layout) {
    GameObject* rig = GameObject::create("CameraRig");
    rig->transform().setPosition(gameplayStart + Vec3(0, 5, -10));
    // The simpler follow of the rotating opening: it swings in from far behind.
    auto* simple = rig->addComponent<TempFollowScript>();
    simple->distance = 40;
    simple->height = 14;
    simple->rotationDamping = 1.5f;
    simple->heightDamping = 1.2f;
    auto* ctl = rig->addComponent<CamController>();
    ctl->camTransition = layout.opening == "rotating" ? TransitionType::rotating : TransitionType::straight;
    ctl->initialCamPos = gameplayStart + Vec3(45, 30, 60);
    ctl->initialCamRot = {25, -140, 0};
    ctl->buyEffectTemplate = [] { return buildSparkBurst("BuyEffect", Color(1.0f, 0.85f, 0.25f, 1), 60); };
    // Added after the controller: with the rotating opening it is disabled
    // before its first frame and starts (pitch 15 degrees) when it takes over.
    auto* follow = rig->addComponent<CustomSmoothFollow>();
    follow->distance = 10;
    follow->height = 5;
    follow->rotationDamping = 3;
    follow->heightDamping = 16;
    // Runs after both follows: holds the top in place on screen until the
    // follow camera has eased out after a rotating opening.
    if (ctl->camTransition == TransitionType::rotating) rig->addComponent<OpeningFraming>();

    GameObject* camGo = GameObject::create("Main Camera", &rig->transform());
    camGo->tag = "MainCamera";
    camGo->transform().setLocalEulerAngles({framingFor(layout).cameraPitch, 0, 0});
    auto* cam = camGo->addComponent<Camera>();
    // The follow camera widens the view to 80 at once; the fly-in starts
    // there too, so that the top does not shrink when it hands over.
    cam->fieldOfView = ctl->camTransition == TransitionType::rotating ? 80 : 60;
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 1500;
    cam->clearFlags = CameraClear::Sky;
    cam->skyTop = Color(0.30f, 0.42f, 0.95f, 1);
    cam->skyHorizon = Color(0.98f, 0.78f, 0.88f, 1);
    cam->skyBottom = Color(0.55f, 0.45f, 0.75f, 1);
    cam->cullingMask &= ~layers::maskOf(layers::Notification); // the notification camera draws those
    auto* bloom = camGo->addComponent<Bloom>();
    bloom->bloomIntensity = 0.9f;
    bloom->bloomThreshold = 0.75f;

    GameObject* blast = buildSparkBurst("MultiplierBlast", Color(0.3f, 1.0f, 0.9f, 1), 80);
    blast->tag = "multiplierBlast";
    blast->transform().setParent(&camGo->transform(), false);
    blast->transform().setLocalPosition({0, -1.5f, 7});
    return {rig, camGo};
}

// One starting road: its body ("cube (1)", hidden once the run starts) and the
// "roadSpawn" volume near its start that moves the piece behind the top ahead.
GameObject* buildStartingRoad(int index) {
    GameObject* piece = GameObject::create("StartingRoad" + std::to_string(index));
    GameObject* body = buildRoadPiece();
    body->name = "cube (1)";
    body->transform().setParent(&piece->transform(), false);
    GameObject* spawn = GameObject::create("RoadSpawn", &piece->transform());
    spawn->tag = "roadSpawn";
    spawn->transform().setLocalPosition({0, 3, -roadPieceLength * 0.5f + 80});
    auto* box = spawn->addComponent<BoxCollider>();
    box->setIsTrigger(true);
    box->setSize({roadWidth + 20, 12, 6});
    return piece;
}

GameObject* buildWinEffect() {
    GameObject* win = GameObject::create("WinEffect");
    // A glitter of soft sparks under the confetti.
    auto* ps = win->addComponent<ParticleSystem>();
    ps->looping = true;
    ps->duration = 2;
    ps->rateOverTime = 30;
    ps->shape = EmitShape::Cone;
    ps->angle = 40;
    ps->radius = 3;
    ps->startSpeed = {4, 9};
    ps->startSize = {0.1f, 0.22f};
    ps->startLifetime = {1.0f, 1.6f};
    ps->gravityModifier = 0.4f;
    ps->startColor = Color(1.0f, 0.9f, 0.45f, 1);
    ps->colorAtEnd = Color(1.0f, 0.5f, 0.8f, 0);
    ps->blend = BlendMode::Additive;
    ps->glow = 0.6f;
    ps->simulationLocal = false;
    ps->maxParticles = 160;

    // The confetti: paper cards in the house colours, lit so that their
    // faces flash as they tumble.
    const Color colours[] = {Color(1.0f, 0.3f, 0.55f, 1), Color(1.0f, 0.86f, 0.2f, 1),  Color(0.3f, 0.9f, 0.55f, 1),
                             Color(0.3f, 0.65f, 1.0f, 1), Color(1.0f, 0.55f, 0.15f, 1), Color(0.7f, 0.4f, 1.0f, 1)};
    std::vector<MaterialHandle> papers;
    for (const Color& c : colours) {
        auto m = std::make_shared<Material>(c, "Confetti");
        m->specular = 0.5f;
        m->glowColor = Color(c.r, c.g, c.b, 0.6f);
        papers.push_back(m);
    }
    MeshHandle card = Meshes::box(Vec3(0.42f, 0.28f, 0.02f));
    auto* shower = win->addComponent<ConfettiShower>();
    shower->sideSpeed = 6; // wide enough to show beside the result panel
    constexpr int cardCount = 90;
    for (int i = 0; i < cardCount; ++i) {
        GameObject* piece = content::meshObject("Confetti", card, papers[i % papers.size()], &win->transform());
        shower->pieces.emplace_back(&piece->transform());
    }
    win->transform().setEulerAngles({-90, 0, 0});
    return win;
}

// The road of a "fallingDown" piece, which that volume opens under the top.
Transform* fallingDownRoad(Transform& manager) {
    Transform* found = nullptr;
    manager.gameObject().visit(true, [&](GameObject& g) {
        if (g.compareTag("fallingDown")) {
            Transform* piece = g.transform().parent() ? g.transform().parent() : &g.transform();
            piece->gameObject().visit(true, [&](GameObject& r) {
                if (r.compareTag("ground")) found = &r.transform();
                return found == nullptr;
            });
        }
        return found == nullptr;
    });
    return found;
}

} // namespace

const LevelSceneParts& lastLevelScene() {
    return lastParts();
}

LevelSceneParts buildLevelScene(const std::string& levelFile) {
    std::string error;
    std::optional<LevelLayout> layout = loadLevelFile(levelFile, error);
    if (!layout) {
        Log::error(error);
        buildBrokenLevelScene(error);
        lastParts() = LevelSceneParts{};
        return lastParts();
    }
    return buildLevelScene(*layout);
}

LevelSceneParts buildLevelScene(const LevelLayout& layout) {
    LevelSceneParts parts;
    buildLighting();
    buildPersistentHolders();
    buildNotificationCanvas();
    parts.managers = buildManagers(layout);

    RigParts rig = buildCameraRig(layout);
    parts.cameraRig = rig.rig;
    parts.mainCamera = rig.camera;

    const Framing framing = framingFor(layout);
    GameObject* followTarget = buildTopMarker("FollowTarget", framing.lookOffset);
    followTarget->tag = "followTarget";
    auto* follow = followTarget->addComponent<FollowTarget>();
    parts.followTarget = followTarget;
    // The rotating opening's simpler follow swings in on a point of its own.
    GameObject* flyInTarget = buildTopMarker("FlyInTarget", framing.flyInOffset);
    auto* flyInFollow = flyInTarget->addComponent<FollowTarget>();
    if (auto* simple = rig.rig->getComponent<TempFollowScript>()) simple->target = &flyInTarget->transform();

    LevelInterface ui = buildLevelInterface(&rig.camera->transform());
    parts.interface = ui.root;
    // Keys and gamepad steer by dragging the pad as a finger would.
    if (ui.touchpad) ui.touchpad->gameObject().addComponent<SteeringTarget>();

    GameObject* points = GameObject::create("StartPoints");
    GameObject* dummyPoint = GameObject::create("DummyInitialPoint", &points->transform());
    dummyPoint->transform().setPosition(homeStart);
    GameObject* bikePoint = GameObject::create("BikeStartPoint", &points->transform());
    bikePoint->transform().setPosition(gameplayStart);

    GameObject* roads = GameObject::create("StartingRoads");
    std::vector<Ref<Transform>> startingRoads;
    for (int i = 0; i < startingRoadCount; ++i) {
        GameObject* piece = buildStartingRoad(i);
        piece->transform().setParent(&roads->transform(), false);
        piece->transform().setPosition({0, 0, startingRoadsZ + i * roadPieceLength});
        startingRoads.emplace_back(&piece->transform());
    }

    GameObject* win = buildWinEffect();
    buildNotificationCamera(layers::FirstScene);

    GameObject* manager = GameObject::create("Manager");
    placePieces(layout, &manager->transform());
    buildRace(manager->transform(), &rig.camera->transform());
    if (buildBossFight(manager->transform()) && ui.ui) layOutBossHud(*ui.ui);
    parts.manager = manager;
    parts.layoutLoaded = true;

    GameObject* init = GameObject::create("SelectedPlayerInitializer");
    auto* spi = init->addComponent<SelectedPlayerInitializer>();
    spi->playerTemplates = rosterRacePrefabs();
    spi->startPoint = &bikePoint->transform();
    spi->tempRoad = fallingDownRoad(manager->transform());
    spi->touchpad = ui.touchpad;
    spi->startingRoads = startingRoads;
    spi->helpHand = ui.helpHand;
    spi->mainCamera = &rig.camera->transform();
    spi->winEffect = &win->transform();

    auto* wiring = init->addComponent<SceneWiring>();
    Ref<FollowTarget> followRef = follow;
    Ref<SelectedPlayerInitializer> spiRef = spi;
    Ref<FollowTarget> flyInRef = flyInFollow;
    wiring->wire = [followRef, flyInRef, spiRef] {
        if (!spiRef || !spiRef->player) return;
        if (followRef) followRef->target = &spiRef->player->transform();
        if (flyInRef) flyInRef->target = &spiRef->player->transform();
    };

    GameObject* views = GameObject::create("SceneViewManager");
    auto* svm = views->addComponent<SceneViewManager>();
    svm->dummyInitialPoint = &dummyPoint->transform();
    svm->bikeStartPoint = &bikePoint->transform();
    svm->Manager = manager;

    lastParts() = parts;
    return parts;
}

void buildBrokenLevelScene(const std::string& message) {
    Transform* root = kit::messageScreen("BrokenLevelCanvas");
    kit::TextStyle title;
    title.size = 76;
    title.color = uiart::colors::lemon;
    kit::label("Title", root, {0.5f, 0.5f}, {0, 340}, {1000, 220}, "THIS LEVEL COULD NOT BE LOADED", title);
    kit::TextStyle detail;
    detail.size = 40;
    detail.outline = 0;
    kit::label("Message", root, {0.5f, 0.5f}, {0, 60}, {980, 320}, message, detail);

    if (SceneManager::activeSceneName() == "Level1" || SceneManager::indexOf("Level1") < 0) return;
    kit::ButtonLook look;
    look.caption = "LEVEL 1";
    kit::button("Level1Button", root, {0.5f, 0.5f}, {0, -300}, {620, 190}, look, [] {
        keys::currentLevel.set(1);
        keys::home.set(1);
        SceneManager::loadScene("Level1");
    });
}

} // namespace spin
