#include "content/interface/NotificationCanvas.h"

#include "content/interface/InterfaceKit.h"
#include "content/prefabs/RosterTops.h"
#include "core/GlobalValues.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scenes.h"
#include "platform/render/Camera.h"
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

namespace spin {
namespace {
namespace c = uiart::colors;
constexpr Vec2 centre{0.5f, 0.5f};

RawImage* rawImage(RectTransform* rt) {
    auto* img = rt->gameObject().addComponent<RawImage>();
    img->raycastTarget = false;
    return img;
}

// A point whose local position and scale the placed model takes.
Transform* modelPoint(const char* name, Transform* parent, Vec2 pos, float scale) {
    RectTransform* p = kit::place(name, parent, centre, pos, {0, 0});
    p->transform().setLocalScale(Vec3(scale));
    return &p->transform();
}

void buildBanner(LaunchNotification& n, Transform* root) {
    RectTransform* banner = kit::place("NotificationBanner", root, centre, {0, 740}, {1000, 280});
    auto* shadow = banner->gameObject().addComponent<Shadow>();
    shadow->effectColor = Color::rgb255(20, 10, 50, 140);
    shadow->effectDistance = {0, -14};
    kit::picture(banner, uiart::roundedRect(1000, 280, 70, 0.8f), c::grape);
    Transform* b = &banner->transform();
    n.notificationRefImg = rawImage(kit::place("Portrait", b, centre, {-360, 0}, {210, 210}));
    n.notificationDayText = kit::label("DayText", b, centre, {-360, 0}, {240, 220}, "",
                                       {150, c::lemon, TextAnchor::MiddleCenter, 7, c::ink});
    n.notificationDisText = kit::label("BannerText", b, centre, {20, 0}, {480, 230}, "",
                                       {58, c::cream, TextAnchor::MiddleCenter, 4, c::ink});
    n.notificationspawnPoint = modelPoint("BannerModelPoint", b, {370, -45}, 52);
    n.notificationBanner = banner;
}

void buildAlert(LaunchNotification& n, Transform* root) {
    kit::Overlay o = kit::overlay("UnlockAlert", root, {880, 1080}, "NEW SPINNER!", c::tangerine, c::tangerineDark);
    Transform* p = &o.panel->transform();
    n.name_unlockAler_Text = kit::label("SpinnerName", p, centre, {0, 370}, {800, 120}, "",
                                        {92, c::berry, TextAnchor::MiddleCenter, 5, c::ink});
    n.alertRefImg = rawImage(kit::place("Portrait", p, centre, {-310, 370}, {150, 150}));
    n.unlockSpawnPoint = modelPoint("AlertModelPoint", p, {0, 10}, 100);
    n.unlockAlertDisText =
        kit::label("Feat", p, centre, {0, -250}, {800, 110}, "", {60, c::ink, TextAnchor::MiddleCenter, 0});
    Ref<LaunchNotification> self = &n;
    kit::button(notificationButtons::USE, p, centre, {-190, -400}, {400, 170},
                {c::mint, c::mintDark, uiart::Icon::Play, true, "RIDE IT", 64}, [self] {
                    if (!self) return;
                    self->UsedPlayer();
                    // Between runs the scene opens again, so the new top is the one on the road.
                    if (!GlobalValues::gameStarted) SceneManager::loadScene(SceneManager::activeSceneIndex());
                });
    kit::ButtonLook later{c::berry, c::berryDark, uiart::Icon::Play, false, "LATER", 64};
    kit::button(notificationButtons::CLOSE, p, centre, {210, -400}, {340, 170}, later, [self] {
        if (self) self->DeactiveUnlockAlert();
    });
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

GameObject* buildNotificationCamera(int layer) {
    GameObject* go = GameObject::create("NotificationCamera");
    go->layer = layer;
    auto* cam = go->addComponent<Camera>();
    cam->fieldOfView = 30;
    cam->clearFlags = CameraClear::Depth;
    cam->cullingMask = layers::maskOf(layers::Notification);
    cam->depth = 10;
    go->addComponent<ScreenPlaneCamera>();
    return go;
}

} // namespace spin
