/*
 * Assembles the notification holder from plain objects and hands its parts to LaunchNotification,
 * which keeps references to the texts, pictures and model points made here. The labels start empty
 * and the pictures blank; this code sets only places, sizes and looks. The holder is built at most
 * once while a LaunchNotification lives, whereas a camera is made at each call. Canvas and camera
 * meet only through the Notification layer, so the two must agree on it.
 */
#include "content/interface/NotificationCanvas.h"

#include "content/interface/InterfaceKit.h"
#include "content/prefabs/RosterTops.h"
#include "core/GlobalValues.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scenes.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "roster/LaunchNotification.h"
#include "roster/NotificationHandler.h"
#include "roster/PlayerList.h"
#include "roster/RosterLayers.h"
#include "roster/ScreenPlaneCamera.h"
#include "ui/EscapePresses.h"

namespace spin {
namespace {
namespace c = uiart::colors;
constexpr Vec2 centre{0.5f, 0.5f};

// Pictures are kept out of raycasts, so a press on a portrait goes to whatever lies under it.
RawImage* rawImage(RectTransform* rt) {
    auto* img = rt->gameObject().addComponent<RawImage>();
    img->raycastTarget = false;
    return img;
}

// A point whose local position and scale the placed model takes.
Transform* modelPoint(const char* name, Transform* parent, Vec2 pos, float scale) {
    // The rectangle has zero size because it draws nothing itself; it only gives a model a
    // position and a scale under its parent.
    RectTransform* p = kit::place(name, parent, centre, pos, {0, 0});
    p->transform().setLocalScale(Vec3(scale));
    return &p->transform();
}

// The banner rests below the top row of controls (the pause button and the
// money in a run; the roster button, the balance and the gear at home), in
// the middle of the screen's width, over nothing a player presses.
constexpr Vec2 bannerSize{760, 220};
constexpr float bannerRest = 630; // above the screen's centre: 220 to 440 units from the top edge

// Fills the banner from left to right around its centre, which spans x from -380 to 380. The
// portrait covers -363 to -193, the text -180 to 200, and the model point sits at 285 in the space
// that is left.
void buildBanner(LaunchNotification& n, Transform* root) {
    RectTransform* banner = kit::place("NotificationBanner", root, centre, {0, bannerRest}, bannerSize);
    auto* shadow = banner->gameObject().addComponent<Shadow>();
    shadow->effectColor = Color::rgb255(20, 10, 50, 140);
    shadow->effectDistance = {0, -12};
    kit::picture(banner, uiart::roundedRect(static_cast<int>(bannerSize.x), static_cast<int>(bannerSize.y), 60, 0.8f),
                 c::grape);
    Transform* b = &banner->transform();
    n.notificationRefImg = rawImage(kit::place("Portrait", b, centre, {-278, 0}, {170, 170}));
    // Shares its centre with the portrait, so the two overlap if both are filled at once.
    n.notificationDayText = kit::label("DayText", b, centre, {-278, 0}, {190, 200}, "",
                                       {120, c::lemon, TextAnchor::MiddleCenter, 6, c::ink});
    n.notificationDisText = kit::label("BannerText", b, centre, {10, 0}, {380, 190}, "",
                                       {46, c::cream, TextAnchor::MiddleCenter, 4, c::ink});
    n.notificationspawnPoint = modelPoint("BannerModelPoint", b, {285, -38}, 40);
    n.notificationBanner = banner;
}

// The two buttons share the panel's bottom row: the first covers x from -390 to 10, the second 40
// to 380, which leaves a gap of 30. Widening either one means moving the other.
void buildAlert(LaunchNotification& n, Transform* root) {
    kit::Overlay o = kit::overlay("UnlockAlert", root, {880, 1080}, "NEW SPINNER!", c::tangerine, c::tangerineDark);
    Transform* p = &o.panel->transform();
    n.name_unlockAler_Text = kit::label("SpinnerName", p, centre, {0, 370}, {800, 120}, "",
                                        {92, c::berry, TextAnchor::MiddleCenter, 5, c::ink});
    n.alertRefImg = rawImage(kit::place("Portrait", p, centre, {-310, 370}, {150, 150}));
    n.unlockSpawnPoint = modelPoint("AlertModelPoint", p, {0, 10}, 100);
    n.unlockAlertDisText =
        kit::label("Feat", p, centre, {0, -250}, {800, 110}, "", {60, c::ink, TextAnchor::MiddleCenter, 0});
    // The click handlers outlive this call, so they capture this reference by value and test it at
    // each press, instead of holding on to the parameter.
    Ref<LaunchNotification> self = &n;
    kit::button(notificationButtons::USE, p, centre, {-190, -400}, {400, 170},
                {c::mint, c::mintDark, uiart::Icon::Play, true, "RIDE IT", 64}, [self] {
                    if (!self) return;
                    // The choice must be made before the scene loads again. During a run the load
                    // is skipped, so the run is not cut short.
                    self->UsedPlayer();
                    // Between runs the scene opens again, so the new top is the one on the road.
                    if (!GlobalValues::gameStarted) SceneManager::loadScene(SceneManager::activeSceneIndex());
                });
    kit::ButtonLook later{c::berry, c::berryDark, uiart::Icon::Play, false, "LATER", 64};
    kit::button(notificationButtons::CLOSE, p, centre, {210, -400}, {340, 170}, later,
                [self] {
                    if (self) self->DeactiveUnlockAlert();
                })
        ->gameObject()
        .addComponent<EscapePresses>();
    n.unlockAlert = o.root;
}

} // namespace

GameObject* buildNotificationCanvas() {
    // The holder of an earlier scene lives on; a copy would only remove itself.
    if (LaunchNotification::instance) return &LaunchNotification::instance->gameObject();
    ConstructionScope building;
    GameObject* holder = GameObject::create("LaunchNotification");
    GameObject* rosterGo = GameObject::create("Roster", &holder->transform());
    auto* roster = rosterGo->addComponent<PlayerList>();
    roster->templates = rosterModelPrefabs();

    Canvas* canvas = Canvas::create("NotificationCanvas", 50, &holder->transform());
    canvas->renderMode = RenderMode::ScreenCamera;
    // Has to be the layer in the notification camera's culling mask, or that camera leaves the
    // canvas out.
    canvas->gameObject().layer = layers::Notification;
    Transform* root = &canvas->transform();

    holder->addComponent<NotificationHandler>();
    auto* n = holder->addComponent<LaunchNotification>();
    n->playerlist = roster;
    n->canvas = canvas;
    buildBanner(*n, root);
    buildAlert(*n, root);
    return holder;
}

// The parameter sets only the layer the camera object itself is on; what it draws is fixed by the
// culling mask below.
GameObject* buildNotificationCamera(int layer) {
    GameObject* go = GameObject::create("NotificationCamera");
    go->layer = layer;
    auto* cam = go->addComponent<Camera>();
    cam->fieldOfView = 30;
    // Clearing depth alone keeps the picture already drawn, while the scene's geometry can no
    // longer hide the banner's or the alert's models.
    cam->clearFlags = CameraClear::Depth;
    cam->cullingMask = layers::maskOf(layers::Notification);
    // Cameras draw in rising order of depth, so this one must stay above the scene's cameras to
    // come out on top.
    cam->depth = 10;
    go->addComponent<ScreenPlaneCamera>();
    return go;
}

} // namespace spin
