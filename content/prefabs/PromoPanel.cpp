#include "content/prefabs/PromoPanel.h"

#include "content/interface/InterfaceKit.h"
#include "content/interface/UiArt.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/services/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "promo/AppPromoButton.h"
#include "promo/AppPromoCanvas.h"
#include "promo/AppPromoFrame.h"
#include "promo/AppPromoTransform.h"
#include "promo/LandscapeRawImage.h"
#include "promo/PortraitRawImage.h"

namespace spin::promo {

namespace {

constexpr Vec2 centre{0.5f, 0.5f};
// The home rectangle, right of the weaving top: below the BEST, CROWNS and
// RATE row and above Play (standing on the banner), whichever shape shows.
constexpr Vec2 homeSpot{-290, -150};

// Pictures give up raycasts so that a click on one is left to the click area it sits in.
RawImage* picture(const char* name, Transform* parent, Vec2 size, Color colour) {
    RectTransform* rt = kit::place(name, parent, centre, {0, 0}, size);
    auto* image = rt->gameObject().addComponent<RawImage>();
    image->color = colour;
    image->raycastTarget = false;
    return image;
}

// A clickable area of the button's shape; its picture sits inside it.
GameObject* clickArea(const char* name, Transform* parent, Vec2 size, AppPromoButton& owner) {
    RectTransform* rt = kit::place(name, parent, centre, {0, 0}, size);
    auto* hit = rt->gameObject().addComponent<Image>();
    hit->color = Color{1, 1, 1, 0};
    auto* button = rt->gameObject().addComponent<Button>();
    button->keep(button->onClick.subscribe([b = Ref<AppPromoButton>(&owner)] {
        if (b) b->OpenURL();
    }));
    return &rt->gameObject();
}

} // namespace

GameObject* makeAppPromoFrame(int index, Transform* parent) {
    RectTransform* frame = kit::place("PromoFrame" + std::to_string(index), parent, centre, {0, 0}, panelSize);
    frame->gameObject().addComponent<AppPromoFrame>();
    RectTransform* body = kit::place("PromoButton", &frame->transform(), centre, {0, 0}, panelSize);
    auto* button = body->gameObject().addComponent<AppPromoButton>();
    button->adNumber = index;
    Transform* b = &body->transform();

    const float W = panelSize.x, H = panelSize.y;
    // Each shape's dark backdrop lies under its own click area, so that only
    // the backdrop of the shape on show is drawn (the button switches the
    // areas, not the backdrops).
    GameObject* portrait = clickArea("PortraitButton", b, {W - W / 3, H}, *button);
    GameObject* landscape = clickArea("LandscapeButton", b, {W, H - H / 3}, *button);
    button->portraitButton = portrait;
    button->LandScapeButton = landscape;
    button->RimagePortraitBackground =
        picture("PortraitBackground", &portrait->transform(), {W - W / 3, H}, Color::rgb255(36, 22, 74, 220));
    button->RimageLandScapeBackground =
        picture("LandscapeBackground", &landscape->transform(), {W, H - H / 3}, Color::rgb255(36, 22, 74, 220));
    button->RimageLandScapeBackground->gameObject().addComponent<LandscapeRawImage>();
    button->RimagePortraitBackground->gameObject().addComponent<PortraitRawImage>();
    button->RimagePortrait = picture("PortraitPicture", &portrait->transform(), {W - W / 3, H}, Color::white());
    button->RimageLandScape = picture("LandscapePicture", &landscape->transform(), {W, H - H / 3}, Color::white());
    button->RimagePortrait->gameObject().addComponent<PortraitRawImage>();
    button->RimageLandScape->gameObject().addComponent<LandscapeRawImage>();
    return &frame->gameObject();
}

GameObject* makeAppPromoCanvas() {
    Canvas* canvas = Canvas::create("AppPromoCanvas", 40);
    Transform* t = &canvas->transform();
    auto* promo = canvas->gameObject().addComponent<AppPromoCanvas>();
    // The home anchor is where the home rectangle is; the pause, won and lost
    // anchors are placed each frame beside or below their card (content/interface/PromoVisibility).
    promo->gameMainScreenTransform = &kit::place("MainScreenAnchor", t, {1, 0.5f}, homeSpot, panelSize)->transform();
    promo->gamePauseTransform = &kit::place("PauseAnchor", t, centre, {0, 0}, panelSize)->transform();
    promo->gameLostTransform = &kit::place("LostAnchor", t, centre, {0, 0}, panelSize)->transform();
    promo->gameWonTransform = &kit::place("WonAnchor", t, centre, {0, 0}, panelSize)->transform();
    for (Transform* anchor : {promo->gameMainScreenTransform.get(), promo->gamePauseTransform.get(),
                              promo->gameLostTransform.get(), promo->gameWonTransform.get()})
        RectTransform::of(anchor->gameObject()).setPivot(centre);
    for (int k = 0; k < 3; ++k) promo->appPromoFrames.push_back(makeAppPromoFrame(k, t)->getComponent<AppPromoFrame>());
    return &canvas->gameObject();
}

GameObject* addHomePlacement(Transform* home) {
    RectTransform* rt = kit::place("PromoHomeRect", home, {1, 0.5f}, homeSpot, panelSize);
    rt->setPivot(centre);
    auto* placement = rt->gameObject().addComponent<AppPromoTransform>();
    placement->appPromoCanvasTemplate = makeAppPromoCanvas;
    placement->isAndroid = Device::platform() != DevicePlatform::IPhone;
    placement->AppID = Settings::current().promoAppId;
    placement->changeAdAfterSeconds = 5;
    placement->delayBetweenAdSeconds = 0;
    return &rt->gameObject();
}

} // namespace spin::promo
