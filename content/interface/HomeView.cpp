// The home view's layout, in the canvas's 1080 x 1920 reference units:
//   top bar: the roster button (left), the help hint and the balance pill
//   (right); the title and name field of the level
//   interface below them; the top weaving in the middle; Play; and under
//   Play a row of three upgrade cards, both standing on the ad banner
//   while one shows. The offline pop-up and the daily
//   panel are overlays built last, so that they draw over everything.
#include "content/interface/HomeView.h"

#include <array>
#include <string>

#include "content/interface/BannerClearance.h"
#include "content/interface/CoversPromotion.h"
#include "content/interface/InterfaceKit.h"
#include "content/interface/UiArt.h"
#include "daily/DailyReward.h"
#include "daily/DailyRewardHandler.h"
#include "daily/TimeManager.h"
#include "home/FirstScreenManager.h"
#include "home/OffTimeCalculator.h"
#include "home/OfflinePopUpButtons.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "ui/EscapePresses.h"

namespace spin {
namespace {

namespace c = uiart::colors;
using kit::ButtonLook;
using kit::TextStyle;

constexpr Vec2 top{0.5f, 1}, bottom{0.5f, 0}, centre{0.5f, 0.5f}, topLeft{0, 1}, topRight{1, 1};

// Calls a member of the home screen's single instance, when there is one.
std::function<void()> home(void (FirstScreenManager::*action)()) {
    // The instance is looked up at each press, so the callback holds no pointer to a home screen
    // that may be gone; a press without one does nothing.
    return [action] {
        if (FirstScreenManager* h = FirstScreenManager::instance.get()) (h->*action)();
    };
}

// --- Top bar ---------------------------------------------------------------------

void buildTopBar(Transform* t, FirstScreenManager& h) {
    // The roster button (with the chosen top and the new-tops badge) is the roster's own, top left.
    RectTransform* pill = kit::place("Balance", t, topRight, {-30, -40}, {380, 110});
    // A radius of 55, half the height, makes the ends fully round.
    kit::picture(pill, uiart::roundedRect(380, 110, 55), Color::rgb255(36, 22, 74, 210));
    kit::picture(kit::place("Coin", &pill->transform(), {0, 0.5f}, {14, 0}, {80, 80}), uiart::icon(uiart::Icon::Coin),
                 c::lemon);
    // The text must stay a direct child of the pill: buildHomeView takes its parent as the place
    // where the daily reward lands. Its 260 units end 96 from the pill's left edge, just clear of
    // the coin, which ends at 94.
    h.totalEarnings = kit::label(kit::place("TotalEarnings", &pill->transform(), {1, 0.5f}, {-24, 2}, {260, 110}), "$0",
                                 {58, c::cream, TextAnchor::MiddleRight, 0});

    // The help hint sits between the two, over the title.
    RectTransform* hint = kit::place("UpgradeHint", t, top, {-25, -40}, {300, 110});
    // With wrapping off, the only line break is the one written in the text.
    kit::label(hint, "Spend coins on\nupgrades below!", {32, c::cream, TextAnchor::MiddleCenter, 3, c::ink})->wrap =
        false;
    // `slider` takes the whole hint object, not just its text.
    h.slider = &hint->gameObject();
}

// --- Upgrade cards ---------------------------------------------------------------

struct CardTexts {
    // The parts of a card that differ from one card to the next, handed back so that
    // buildUpgradeCards can store them in the matching fields of the home screen. The pointers own
    // nothing.
    Text* level;
    Text* value;
    Text* cost;
    GameObject* buy;
};

// Three cards of 330 and two gaps of 15 make 1020, which leaves 30 on each side of the 1080 wide
// canvas.
constexpr Vec2 cardSize{330, 190};
constexpr float cardsLift = 26; // the cards' distance from the bottom edge with no banner

// Builds one card and returns the parts the home screen needs. `activeMenuButtons` must already
// hold the sprite for `index`, and cards must be built in index order, because each appends its
// panel to `menuScreens` and the place in that list is the card's number.
CardTexts buildCard(Transform* row, int index, const char* title, Color accent, Color accentDark, const char* buyName,
                    void (FirstScreenManager::*buy)(), FirstScreenManager& h) {
    // Offsets from the row's middle: -345, 0 and 345 for the indices 0, 1 and 2.
    const float x = (index - 1) * (cardSize.x + 15);
    RectTransform* frame = kit::place(std::string(title) + "Card", row, bottom, {x, 0}, cardSize);
    // The accent is already in the sprite, so the picture's own colour stays white; an accent
    // there would tint it twice.
    kit::picture(frame, h.activeMenuButtons[static_cast<std::size_t>(index)], Color::white());
    auto* lift = frame->gameObject().addComponent<Shadow>();
    lift->effectColor = Color::rgb255(20, 10, 50, 110);
    lift->effectDistance = {0, -10};

    // Inset by 8 on each side, hence the sprite 16 smaller both ways; the radius drops from 38 to
    // 30 by the same 8, so the coloured border keeps an even width round the corners.
    RectTransform* panel = kit::fill("Panel", &frame->transform(), 8);
    h.menuScreens.emplace_back(kit::picture(
        panel, uiart::roundedRect(static_cast<int>(cardSize.x) - 16, static_cast<int>(cardSize.y) - 16, 30),
        Color::rgb255(255, 250, 240, 240)));
    Transform* p = &panel->transform();

    kit::label("Title", p, topLeft, {16, -8}, {220, 40}, title, {34, accentDark, TextAnchor::MiddleLeft, 0});
    RectTransform* badge = kit::place("Level", p, topRight, {-10, -8}, {92, 48});
    kit::picture(badge, uiart::roundedRect(92, 48, 24), accent);
    kit::label("Caption", &badge->transform(), {0, 0.5f}, {8, 2}, {40, 48}, "LV",
               {22, c::cream, TextAnchor::MiddleLeft, 0});
    Text* level = kit::label("Number", &badge->transform(), {1, 0.5f}, {-10, 2}, {50, 48}, "1",
                             {30, c::cream, TextAnchor::MiddleRight, 0});
    Text* value = kit::label("Value", p, top, {0, -48}, {300, 46}, "", {42, c::ink, TextAnchor::MiddleCenter, 0});

    // No caption, since the coin and the cost are placed on the button below; the white body gets
    // its accent through the sprite.
    ButtonLook look{Color::white(), accentDark, uiart::Icon::Coin, false, "", 40};
    Button* b = kit::button(buyName, p, bottom, {0, 10}, {286, 72}, look, home(buy));
    if (Image* img = b->gameObject().getComponent<Image>()) img->sprite = uiart::tinted(img->sprite, accent);
    Transform* bt = &b->transform();
    kit::picture(kit::place("Coin", bt, {0, 0.5f}, {22, 2}, {46, 46}), uiart::icon(uiart::Icon::Coin), c::lemon);
    Text* cost = kit::label("Cost", bt, {1, 0.5f}, {-22, 3}, {200, 72}, "$10",
                            {40, c::cream, TextAnchor::MiddleRight, 3, accentDark});
    // Keeps a long price on one line instead of breaking it inside the button.
    cost->wrap = false;
    return {level, value, cost, &b->gameObject()};
}

// Fills the sprite lists first, as buildCard reads them, then builds the cards and hands their
// parts to the home screen. Returns the row, so that the caller can lift all three cards as one.
RectTransform* buildUpgradeCards(Transform* t, FirstScreenManager& h) {
    const std::array<Color, 3> accents{c::tangerine, c::ocean, c::mint};
    const std::array<Color, 3> darks{c::tangerineDark, c::oceanDark, c::mintDark};
    for (std::size_t i = 0; i < 3; ++i) {
        // Both lists run in card order (speed, boost, earnings): the same shape in the card's
        // accent here and untinted below, so one index picks either look of a card.
        h.activeMenuButtons.push_back(uiart::tinted(
            uiart::roundedRect(static_cast<int>(cardSize.x), static_cast<int>(cardSize.y), 38), accents[i]));
        h.inActiveMenuButtons.push_back(
            uiart::roundedRect(static_cast<int>(cardSize.x), static_cast<int>(cardSize.y), 38));
    }
    RectTransform* row = kit::place("Upgrades", t, bottom, {0, cardsLift}, {3 * cardSize.x + 30, cardSize.y});
    Transform* r = &row->transform();

    // Position, colours, buy action and the fields filled afterwards must all name the same
    // upgrade; nothing checks that they agree.
    CardTexts speed =
        buildCard(r, 0, "SPEED", accents[0], darks[0], homeButtons::BUY_SPEED, &FirstScreenManager::buySpeed, h);
    h.topSpeedLevel = speed.level;
    h.topSpeedValue = speed.value;
    h.SpeedCost = speed.cost;
    h.buySpeedButton = speed.buy;

    CardTexts boost =
        buildCard(r, 1, "BOOST", accents[1], darks[1], homeButtons::BUY_BOOST, &FirstScreenManager::buyBoost, h);
    h.boostPowerLevel = boost.level;
    h.boostPowerValue = boost.value;
    h.boostCost = boost.cost;
    h.buyBoostButton = boost.buy;

    CardTexts earn = buildCard(r, 2, "EARNINGS", accents[2], darks[2], homeButtons::BUY_EARNING,
                               &FirstScreenManager::buyEarningIncrement, h);
    h.earningIncrementLevel = earn.level;
    h.earningIncrementValue = earn.value;
    h.incrementCost = earn.cost;
    h.buyEarningIncrementButton = earn.buy;
    return row;
}

// --- Offline pop-up ---------------------------------------------------------------

void buildOfflinePopUp(Transform* t, FirstScreenManager& h) {
    kit::Overlay o =
        kit::overlay("OfflinePopUp", t, {880, 1180}, "WELCOME BACK!", c::grape, Color::rgb255(60, 34, 130));
    Transform* p = &o.panel->transform();
    // This component is given the box and both buttons' rectangles further down, so a renamed or
    // replaced element has to be handed to it again.
    auto* layout = o.root->gameObject().addComponent<OfflinePopUpButtons>();

    kit::label("Caption", p, centre, {0, 400}, {780, 80}, "While you were away you earned",
               {42, c::ink, TextAnchor::MiddleCenter, 0});

    // Measured from the panel's centre, the box runs from 155 down to -245. The coin above it ends
    // at 175, and the video button below starts at -260.
    RectTransform* box = kit::place("BackGround", p, centre, {0, -45}, {760, 400});
    kit::picture(box, uiart::roundedRect(760, 400, 48), Color::rgb255(92, 60, 190, 40));
    layout->backGround = box;
    Transform* b = &box->transform();
    // A child of the panel rather than of the box, so its position is counted from the panel's
    // centre.
    kit::picture(kit::place("Coin", p, centre, {0, 250}, {150, 150}), uiart::icon(uiart::Icon::Coin, 160), c::lemon);
    h.offlineEarningText = kit::label("Amount", b, centre, {0, 30}, {700, 170}, "$0",
                                      {140, c::lemon, TextAnchor::MiddleCenter, 7, c::ink});
    h.offlineRateText = kit::label("Rate", b, bottom, {0, 40}, {700, 56}, "$600/hr, paid for every minute",
                                   {34, c::grape, TextAnchor::MiddleCenter, 0});

    // Watch a video for twice the amount; or take it as it is.
    ButtonLook videoLook{c::tangerine, c::tangerineDark, uiart::Icon::Video, false, "", 60};
    // The look has no caption: the icon, the "x2" and the amount are separate children, so that
    // the amount can be reached on its own through `doubleOfflineEarningText`.
    Button* twice = kit::button(homeButtons::OFFLINE_DOUBLE, p, centre, {0, -335}, {640, 150}, videoLook,
                                home(&FirstScreenManager::collectDoubleOfflineEarnings));
    Transform* tt = &twice->transform();
    kit::picture(kit::place("Icon", tt, centre, {-230, 2}, {84, 84}), uiart::icon(uiart::Icon::Video), c::cream);
    kit::label("Double", tt, centre, {-110, 4}, {130, 120}, "x2", {80, c::lemon, TextAnchor::MiddleCenter, 4, c::ink});
    h.doubleOfflineEarningText = kit::label("Amount", tt, centre, {110, 4}, {320, 120}, "$0",
                                            {66, c::cream, TextAnchor::MiddleCenter, 4, c::ink});
    layout->collect2x = &RectTransform::of(twice->gameObject());

    ButtonLook collectLook{c::mint, c::mintDark, uiart::Icon::Coin, true, "COLLECT", 58};
    Button* collect = kit::button(homeButtons::OFFLINE_COLLECT, p, bottom, {0, 36}, {460, 120}, collectLook,
                                  home(&FirstScreenManager::collectOfflineEarnings));
    // The plain collect button carries EscapePresses and the first focus, not the one that leads
    // to a video.
    collect->gameObject().addComponent<EscapePresses>();
    collect->focusFirst = true;
    layout->collectButton = &RectTransform::of(collect->gameObject());
    h.offlinePopUp = &o.root->gameObject();
    // Without `whileEnabled` the pop-up counts as open for as long as its object is active, unlike
    // the daily panel.
    o.root->gameObject().addComponent<CoversPromotion>();
}

// --- Daily reward -----------------------------------------------------------------

constexpr Vec2 tileSize{200, 250};

// Builds the daily panel over the whole canvas. `balance` is the element the reward text starts
// from; its position is read here, so it must be laid out before this call.
void buildDailyPanel(Transform* t, Transform* balance) {
    RectTransform* root = kit::fill("DailyReward", t);
    auto* backdrop = root->gameObject().addComponent<RawImage>();
    backdrop->color = c::dim;
    backdrop->raycastTarget = true; // swallows the pointer while the panel shows
    // The object stays active after the panel has closed, so the backdrop is what tells whether it
    // is open. Setting it after the component is added is fine, as anyOpen reads it at each call.
    root->gameObject().addComponent<CoversPromotion>()->whileEnabled = backdrop;
    auto* handler = root->gameObject().addComponent<DailyRewardHandler>();
    // The handler gets the function that makes a tile, not finished tiles; the grid below is empty
    // at this point.
    handler->reward = makeDailyRewardTile;

    RectTransform* panel = kit::place("Panel", &root->transform(), centre, {0, -20}, {960, 760});
    auto* panelShadow = panel->gameObject().addComponent<Shadow>();
    panelShadow->effectColor = Color::rgb255(20, 10, 50, 120);
    panelShadow->effectDistance = {0, -18};
    kit::picture(panel, uiart::roundedRect(960, 760, 64), c::cream);
    Transform* p = &panel->transform();
    // 150 high and raised by 75, so it sits half above the panel's top edge.
    RectTransform* ribbon = kit::place("Ribbon", p, top, {0, 75}, {820, 150});
    auto* ribbonShadow = ribbon->gameObject().addComponent<Shadow>();
    ribbonShadow->effectColor = c::tangerineDark;
    ribbonShadow->effectDistance = {0, -14};
    kit::picture(ribbon, uiart::roundedRect(820, 150, 60, 0.85f), c::tangerine);
    handler->heading = kit::label(kit::fill("Heading", &ribbon->transform()), "DAILY REWARD",
                                  {84, c::cream, TextAnchor::MiddleCenter, 5, c::tangerineDark});
    kit::label("Subtitle", p, top, {0, -110}, {860, 60}, "Come back every day for bigger rewards!",
               {38, c::ink, TextAnchor::MiddleCenter, 0});

    // Room for four columns and two rows: 860 by 520. In the 960 by 760 panel that leaves 50 on
    // either side and, starting 190 down, 50 underneath.
    RectTransform* tiles = kit::place("Tiles", p, top, {0, -190}, {4 * tileSize.x + 3 * 20, 2 * tileSize.y + 20});
    auto* grid = tiles->gameObject().addComponent<GridLayout>();
    // The cell is the tile's own size, so backgrounds and offsets made for `tileSize` fit; change
    // the two together through that constant.
    grid->cellSize = tileSize;
    grid->spacing = {20, 20};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 4;
    grid->childAlignment = TextAnchor::UpperCenter;
    handler->bg = tiles;

    // The "+n" that flies to the coin total: it waits where the total is shown.
    RectTransform* balanceRect = &RectTransform::of(balance->gameObject());
    const Vec2 rewardSize{300, 100};
    // The pill hangs by its top right corner, so its centre is half its size to the left and down:
    // (-30, -40) less (190, 55) is (-220, -95).
    const Vec2 pillCentre = balanceRect->anchoredPosition() - balanceRect->sizeDelta() * 0.5f;
    // The text hangs by its top right corner too, so half its size is added back: (-70, -45) puts
    // its centre on the pill's. This holds because the root fills the same parent the pill is
    // placed in.
    handler->rewardText = kit::label("RewardText", &root->transform(), topRight, pillCentre + rewardSize * 0.5f,
                                     rewardSize, "", {70, c::lemon, TextAnchor::MiddleCenter, 6, c::ink});
}

} // namespace

// Makes one tile with no parent; whoever calls it has to put it under one. Its texts are starting
// values, and the parts that change are reached through the DailyReward component.
GameObject* makeDailyRewardTile() {
    RectTransform* rt = kit::place("DayTile", nullptr, centre, {0, 0}, tileSize);
    kit::picture(rt, uiart::roundedRect(static_cast<int>(tileSize.x), static_cast<int>(tileSize.y), 34),
                 Color::rgb255(92, 60, 190, 50));
    rt->gameObject().addComponent<CanvasGroup>();
    auto* tile = rt->gameObject().addComponent<DailyReward>();
    Transform* t = &rt->transform();
    tile->text_day =
        kit::label("Day", t, top, {0, -4}, {190, 70}, "Day\n1", {30, c::grape, TextAnchor::MiddleCenter, 0});
    // Draws the two lines of "Day" and its number closer together.
    tile->text_day->lineSpacing = 0.85f;
    RectTransform* star = kit::place("Star", t, centre, {0, 12}, {70, 70});
    kit::picture(star, uiart::icon(uiart::Icon::Coin, 128), c::lemon);
    tile->star = star;
    tile->text_reward =
        kit::label("Reward", t, centre, {0, -44}, {190, 44}, "+10", {38, c::ink, TextAnchor::MiddleCenter, 0});

    // The tick over the coin; its child is the tile's label along the bottom.
    RectTransform* done = kit::place("Done", t, centre, {40, 38}, {60, 60});
    auto* tick = done->gameObject().addComponent<RawImage>();
    // A RawImage takes a texture, not a sprite, so the icon's texture is passed on.
    tick->texture = uiart::icon(uiart::Icon::Star, 128)->texture;
    tick->color = c::mint;
    // Only a decoration, so it must not catch the pointer over the tile.
    tick->raycastTarget = false;
    tile->done = tick;
    // The offset undoes the tick's own: (40, 38) plus (-40, -133) is (0, -95) from the tile's
    // centre, so moving the tick moves the label. Being a child, it also disappears when the
    // tick's object is switched off.
    kit::label("Label", &done->transform(), centre, {-40, -133}, {190, 40}, "",
               {28, c::mintDark, TextAnchor::MiddleCenter, 0});

    ButtonLook claimLook{c::mint, c::mintDark, uiart::Icon::Coin, false, "CLAIM", 34};
    // Runs from 8 to 60 above the tile's bottom edge, the strip the label also uses, so the two
    // would overlap if shown together. It gets no callback here; the tile is handed its rectangle
    // instead.
    Button* claim = kit::button(homeButtons::DAILY_CLAIM, t, bottom, {0, 8}, {170, 52}, claimLook, nullptr);
    claim->gameObject().addComponent<EscapePresses>();
    claim->focusFirst = true;
    tile->claim = &RectTransform::of(claim->gameObject());
    return &rt->gameObject();
}

// Puts the home view together under an existing canvas. The home screen component comes first
// because the builders store their elements in it, and the top bar precedes the daily panel, which
// needs the balance pill. `playButton` may be null; the rest is built all the same.
void buildHomeView(Transform& homeCanvas, Button* playButton) {
    // The offline time and the day streak are kept for the whole process and
    // examined as the scene opens; neither belongs to the canvas.
    GameObject::create("OffTimeCalculator")->addComponent<OffTimeCalculator>();
    GameObject::create("TimeManager")->addComponent<TimeManager>();

    Transform* t = &homeCanvas;
    auto* h = homeCanvas.gameObject().addComponent<FirstScreenManager>();
    buildTopBar(t, *h);
    RectTransform* cards = buildUpgradeCards(t, *h);
    // The cards and Play stand on the banner while it shows; the cards keep
    // 16 units clear of its top edge, 10 less than they keep from the screen's.
    auto* clearance = homeCanvas.gameObject().addComponent<BannerClearance>();
    // 26 - 16 = 10. With a banner 100 high the cards rise by 90, from 26 to 116, which is 16 above
    // it.
    clearance->spare = cardsLift - 16;
    // The row's present position is taken as its resting place, so lift it only after it has been
    // placed.
    clearance->lift(cards);
    if (playButton) {
        // Drops the listeners the button came with, so that a press doesn't run them along with
        // onPlayClicked.
        playButton->onClick.clear();
        playButton->keep(playButton->onClick.subscribe(home(&FirstScreenManager::onPlayClicked)));
        // Rises by the same amount as the cards, so the distance between them doesn't change.
        clearance->lift(&RectTransform::of(playButton->gameObject()));
    }
    buildOfflinePopUp(t, *h);
    // The parent of the total's text is the balance pill; without that text the canvas itself
    // stands in.
    buildDailyPanel(t, h->totalEarnings ? h->totalEarnings->transform().parent() : t);
}

} // namespace spin
