/*
 * Builds the screen where a top is chosen: light, camera and canvas first, then the details card,
 * the grid and BACK on that canvas. It creates the objects and joins them by setting fields on the
 * roster components, which do the work once the scene runs. The grid's manager receives a content
 * rectangle and a function that builds one item; nothing here calls that function. Sizes are tuned
 * to each other in canvas units: the grid ends at 316 + 914 = 1230 and the details card starts at
 * 960 + 510 - 210 = 1260.
 */
#include "content/scenes/PlayerSelectionScene.h"

#include <algorithm>
#include <memory>

#include "content/interface/BannerClearance.h"
#include "content/interface/InterfaceKit.h"
#include "content/interface/NotificationCanvas.h"
#include "core/StoredKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scenes.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "roster/GameStatistics.h"
#include "roster/PlayerSelection.h"
#include "roster/PlayerSelectionManager.h"
#include "roster/PlayerUnlockHandler.h"
#include "roster/RosterLayers.h"
#include "roster/ScreenPlaneCamera.h"
#include "ui/EscapePresses.h"

namespace spin {
namespace {
namespace c = uiart::colors;
constexpr Vec2 centre{0.5f, 0.5f};
// The screen in its 1080 x 1920 reference units, from the bottom edge up:
// BACK (standing on the banner while one shows), the grid of every top in
// three columns of three, the details of the top tapped last, the title.
constexpr Vec2 cellSize{320, 288};
constexpr Vec2 cellSpacing{20, 20};
constexpr int columns = 3;
constexpr float gridPadding = 20;
constexpr Vec2 backSize{420, 130};
constexpr float backRest = 24;    // BACK's distance from the bottom edge with no banner
constexpr float gridBottom = 316; // room for BACK on the banner
// 3 x 288 + 2 x 20 + 10 = 914. The last 10 is the grid's top padding set in buildGrid(), so
// changing one without the other cuts into the third row or leaves a gap.
constexpr float gridHeight = 3 * cellSize.y + 2 * cellSpacing.y + 10; // three rows
constexpr Vec2 detailsSize{980, 420};
constexpr float detailsCentre = 510; // above the screen's centre

// A rounded card with its colour baked in: the item backgrounds are raw
// images, which show a picture as it is.
TextureHandle card(Color colour) {
    SpriteHandle shape =
        uiart::roundedRect(static_cast<int>(cellSize.x / 2), static_cast<int>(cellSize.y / 2), 40, 0.8f);
    // The copy below takes the pixels as they are at that moment, so they must be finished first;
    // copying earlier could tint an empty or partial picture.
    shape->texture->waitForPixels();
    auto t = std::make_shared<UiTexture>(*shape->texture);
    // The copied renderer fields belong to the shape's own texture; clearing them keeps the tinted
    // copy from being taken for that one.
    t->rendererId = 0;
    t->rendererData.reset();
    for (std::size_t i = 0; i + 3 < t->rgba.size(); i += 4) {
        // Each channel is scaled and cut down to a whole number: 255 with a red of 0.42 gives 107.
        // Colour channels must stay within 0 to 1 for the result to fit a byte, and alpha is left
        // alone so the rounded corners keep their shape.
        t->rgba[i] = static_cast<std::uint8_t>(t->rgba[i] * colour.r);
        t->rgba[i + 1] = static_cast<std::uint8_t>(t->rgba[i + 1] * colour.g);
        t->rgba[i + 2] = static_cast<std::uint8_t>(t->rgba[i + 2] * colour.b);
    }
    t->version = 1;
    return t;
}

const std::array<TextureHandle, 4>& backgrounds() {
    // Locked, new, selected, chosen before.
    static const std::array<TextureHandle, 4> cards = {card(Color(0.42f, 0.38f, 0.55f)), card(c::lemon), card(c::mint),
                                                       card(Color(0.45f, 0.7f, 1.0f))};
    return cards;
}

// Builds one roster cell with its parts still blank: the portrait, silhouette and goal text get no
// content here, and the PlayerSelection component is given each part it works with. buildGrid()
// hands this function to the manager as its way of making items.
GameObject* buildItem() {
    RectTransform* root = RectTransform::create("Item");
    root->setPivot(centre);
    root->setSize(cellSize);
    auto* item = root->gameObject().addComponent<PlayerSelection>();
    Transform* t = &root->transform();

    RectTransform* bg = kit::fill("Background", t);
    auto* bgImage = bg->gameObject().addComponent<RawImage>();
    item->playerBgImage = bgImage;
    item->levelBgTextures = backgrounds();
    // The whole card takes the tap, as the portrait does.
    Ref<PlayerSelection> self = item;
    auto* card = root->gameObject().addComponent<Button>();
    card->keep(card->onClick.subscribe([self] {
        if (self) self->ShowLockedPlayerAlert();
    }));

    RectTransform* portrait = kit::place("Portrait", t, {0, 1}, {14, -14}, {84, 84});
    item->playerImage = portrait->gameObject().addComponent<RawImage>();
    portrait->gameObject().addComponent<Button>();

    // Locked: the top's grey shape with a lock on it, and what wins it.
    RectTransform* locked = kit::fill("LockedLook", t);
    RectTransform* shape = kit::place("Silhouette", &locked->transform(), {0.5f, 1}, {0, -4}, {170, 170});
    item->silhouetteImage = shape->gameObject().addComponent<RawImage>();
    // The silhouette lies over the card; kept out of hit testing, it lets taps through to the
    // card's button.
    item->silhouetteImage->raycastTarget = false;
    RectTransform* lock = kit::place("Lock", &locked->transform(), {0.5f, 1}, {0, -62}, {76, 76});
    kit::picture(lock, uiart::icon(uiart::Icon::Lock, 96), c::cream);
    auto* lockEdge = lock->gameObject().addComponent<Shadow>();
    lockEdge->effectColor = Color::rgb255(20, 10, 50, 160);
    lockEdge->effectDistance = {0, -5};
    item->goalText = kit::label("Goal", &locked->transform(), {0.5f, 0}, {0, 8}, {300, 100}, "",
                                {25, c::cream, TextAnchor::MiddleCenter, 0});
    item->goalText->lineSpacing = 0.9f;
    item->lockedLook = &locked->gameObject();
    // Silhouette, lock and goal text hang under one object, so a single switch shows or hides the
    // whole locked look; it starts hidden.
    locked->gameObject().setActive(false);

    RectTransform* toggleRt = kit::place("SelectToggle", t, {1, 1}, {-14, -14}, {64, 64});
    auto* toggle = toggleRt->gameObject().addComponent<Toggle>();
    kit::picture(toggleRt, uiart::disc(64), c::cream, true);
    // An inset of 13 on each side of the 64-unit toggle leaves 64 - 26 = 38, the diameter of the
    // check's disc; change the three together.
    Image* check = kit::picture(kit::fill("Check", &toggleRt->transform(), 13), uiart::disc(38), c::mintDark);
    toggle->setGraphic(check);
    item->selectButton = toggle;

    item->unlockButton = kit::roundButton("UnlockButton", t, {1, 0}, {-14, 14}, 72, c::tangerine, c::tangerineDark,
                                          uiart::Icon::Star, [] {});
    return &root->gameObject();
}

// Builds the details card, hidden, and the handler that is given its parts. Portrait and text
// share the 980 width without touching: the portrait spans -460 to -200 from the centre, the text
// block -180 to 460.
void buildDetails(Transform* root) {
    RectTransform* alert = kit::place("UnlockAlert", root, centre, {0, detailsCentre}, detailsSize);
    RectTransform* panel = kit::place("Panel", &alert->transform(), centre, {0, 0}, detailsSize);
    auto* shadow = panel->gameObject().addComponent<Shadow>();
    shadow->effectColor = Color::rgb255(20, 10, 50, 120);
    shadow->effectDistance = {0, -14};
    kit::picture(panel, uiart::roundedRect(static_cast<int>(detailsSize.x), static_cast<int>(detailsSize.y), 64),
                 c::cream);
    Transform* p = &panel->transform();

    // On an object of its own: the panel starts hidden, and the handler must be awake to hear taps.
    auto* handler = GameObject::create("PlayerUnlockHandler", root)->addComponent<PlayerUnlockHandler>();
    handler->unlockAlert = alert;
    RectTransform* portrait = kit::place("SelectedPortrait", &alert->transform(), centre, {-330, 0}, {260, 260});
    handler->selectedPlayerImage = portrait->gameObject().addComponent<RawImage>();
    handler->text_heading = kit::label("Heading", p, centre, {140, 140}, {640, 100}, "",
                                       {84, c::berry, TextAnchor::MiddleCenter, 5, c::ink});
    handler->text_discription =
        kit::label("Description", p, centre, {140, 55}, {640, 70}, "", {52, c::ink, TextAnchor::MiddleCenter, 0});
    handler->text_discription_mission =
        kit::label("Mission", p, centre, {140, -25}, {640, 70}, "", {46, c::grape, TextAnchor::MiddleCenter, 0});
    RectTransform* frame = kit::place("BarFrame", p, centre, {140, -105}, {560, 50});
    kit::picture(frame, uiart::roundedRect(560, 50, 25), Color::rgb255(40, 26, 80, 60));
    // Anchored to the frame's left edge, so a change of width moves only its right end; at 560 it
    // fills the frame.
    RectTransform* bar = kit::place("Bar", &frame->transform(), {0, 0.5f}, {0, 0}, {560, 50});
    kit::picture(bar, uiart::roundedRect(560, 50, 25), c::mint);
    handler->percentageBar = bar;
    handler->text_stats =
        kit::label("Stats", p, centre, {140, -165}, {560, 60}, "", {44, c::ink, TextAnchor::MiddleCenter, 0});
    alert->gameObject().setActive(false);
}

PlayerSelectionManager* buildGrid(Transform* root) {
    // 3 x 320 + 2 x 20 + 2 x 20 = 1040, which leaves 20 units free on each side of the 1080-wide
    // screen.
    const float width = columns * cellSize.x + (columns - 1) * cellSpacing.x + 2 * gridPadding;
    RectTransform* view = kit::place("RosterView", root, {0.5f, 0}, {0, gridBottom}, {width, gridHeight});
    view->gameObject().addComponent<RectMask>();
    kit::picture(view, nullptr, Color(1, 1, 1, 0.0f), true); // catches drags between the cards
    RectTransform* content = RectTransform::create("Content", view);
    // Anchors and pivot are all the top left corner, so the content stays pinned there and extends
    // right and down as cells are added.
    content->setAnchors({0, 1}, {0, 1});
    content->setPivot({0, 1});
    content->setAnchoredPosition({0, 0});
    auto* grid = content->gameObject().addComponent<GridLayout>();
    grid->cellSize = cellSize;
    grid->spacing = cellSpacing;
    grid->padding.left = gridPadding;
    grid->padding.top = 10;
    grid->startAxis = GridAxis::Horizontal;
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = columns;
    // Every top fits in view; a longer roster would scroll up and down.
    auto* scroll = view->gameObject().addComponent<ScrollView>();
    // A tenth top would open a fourth row, 288 + 20 = 308 units more than the view shows. Sideways
    // movement is off because the three columns already fit the width.
    scroll->content = content;
    scroll->horizontal = false;

    auto* manager = GameObject::create("PlayerSelectionManager")->addComponent<PlayerSelectionManager>();
    manager->content = content;
    manager->item = buildItem;
    return manager;
}

} // namespace

void buildPlayerSelection() {
    buildNotificationCanvas();
    GameObject::create("GameStatistics")->addComponent<GameStatistics>();

    GameObject* sun = GameObject::create("Directional Light");
    sun->transform().setEulerAngles({40, -30, 0});
    sun->addComponent<Light>()->intensity = 1.1f;
    RenderSettings::ambientLight = Color(0.55f, 0.55f, 0.65f, 1);
    RenderSettings::fog = false;

    GameObject* camGo = GameObject::create("Main Camera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->addComponent<Camera>();
    cam->fieldOfView = 30;
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = c::grape;
    // The Notification layer is taken out here and given to the camera built below; left in, this
    // camera would draw it too.
    cam->cullingMask &= ~layers::maskOf(layers::Notification);
    camGo->addComponent<ScreenPlaneCamera>();
    buildNotificationCamera(layers::Notification);

    Canvas* canvas = Canvas::create("SelectionCanvas", 0);
    // This canvas is drawn through the main camera, which is why the camera has to exist before
    // it.
    canvas->renderMode = RenderMode::ScreenCamera;
    canvas->worldCamera = cam;
    Transform* root = &canvas->transform();
    kit::label("Title", root, {0.5f, 1}, {0, -100}, {1000, 140}, "CHOOSE YOUR SPINNER",
               {72, c::lemon, TextAnchor::MiddleCenter, 6, c::ink});
    buildDetails(root);
    PlayerSelectionManager* manager = buildGrid(root);

    kit::ButtonLook back;
    back.icon = uiart::Icon::Home;
    back.caption = "BACK";
    Ref<PlayerSelectionManager> managerRef = manager;
    Button* backButton =
        kit::button(selectionButtons::BACK, root, {0.5f, 0}, {0, backRest}, backSize, back, [managerRef] {
            // The key is written before MainMenu() so that whatever the call sets off can already
            // read 1; it is written even when the manager reference is empty.
            keys::home.set(1);
            if (managerRef) managerRef->MainMenu();
        });
    backButton->gameObject().addComponent<EscapePresses>();
    // BACK stands on the banner while one shows, clear of the grid above it.
    auto* clearance = canvas->gameObject().addComponent<BannerClearance>();
    // 24 - 16 = 8 units. At rest BACK's top edge is at 24 + 130 = 154, so it can rise by 162
    // before it meets the grid at 316.
    clearance->spare = backRest - 16;
    clearance->lift(&RectTransform::of(backButton->gameObject()));
}

} // namespace spin
