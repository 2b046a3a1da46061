#include "content/interface/LevelInterface.h"
#include "replay/RunInput.h"

#include <cmath>

#include "boss/BossInView.h"
#include "content/interface/GamesScreens.h"
#include "content/interface/HomeView.h"
#include "content/interface/InterfaceKit.h"
#include "content/interface/PromoVisibility.h"
#include "content/interface/RankBoard.h"
#include "content/interface/RosterButton.h"
#include "content/interface/SettingsScreen.h"
#include "content/interface/UiArt.h"
#include "content/prefabs/PromoPanel.h"
#include "core/GlobalValues.h"
#include "core/LevelBarScript.h"
#include "core/SceneViewManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/window/Application.h"
#include "player/Touchpad.h"
#include "promo/AppPromoCanvas.h"
#include "ui/EscapePresses.h"
#include "ui/SettingsPanel.h"
#include "ui/SlowMotionCue.h"
#include "ui/UIFadeOut.h"
#include "ui/UIManager.h"

namespace spin {

namespace {

namespace c = uiart::colors;
using kit::ButtonLook;
using kit::TextStyle;

// Fractions of the parent, x from the left and y from the bottom. kit::place uses the same point
// as pivot, so offsets from top are negative to go down and those from bottom positive to go up.
constexpr Vec2 top{0.5f, 1}, bottom{0.5f, 0}, centre{0.5f, 0.5f}, topLeft{0, 1}, topRight{1, 1};

// Esc, the Back key or a gamepad's Start pauses a run and resumes it again.
// Losing the window's focus mid-run pauses it too (a setting, on by default),
// so a player who clicks away does not come back to a crashed top.
class PauseKey : public Component {
public:
    void update() override {
        UIManager* ui = UIManager::instance.get();
        if (!ui) return;
        // Over an open settings screen Esc closes it (unless it is being bound).
        if (SettingsPanel* settings = SettingsPanel::instance.get(); settings && settings->isOpen()) {
            if (RunInput::pauseRequested() && !settings->isBinding()) settings->close();
            return;
        }
        const bool focusLost = wasFocused_ && !RunInput::focused();
        wasFocused_ = RunInput::focused();
        const bool running = GlobalValues::gameStarted && ui->gameplayUI && ui->gameplayUI->activeSelf();
        if (focusLost && running && Settings::current().pauseOnFocusLoss) {
            ui->pauseGame();
            return;
        }
        if (!RunInput::pauseRequested()) return;
        if (ui->pauseScreen && ui->pauseScreen->activeSelf())
            ui->continueAfterPause();
        else if (running)
            ui->pauseGame();
    }

private:
    bool wasFocused_ = true;
};

void onUi(void (UIManager::*action)()) {
    if (UIManager* ui = UIManager::instance.get()) (ui->*action)();
}

// Only the member pointer is captured, and onUi fetches the manager at each click, so a callback
// never holds on to a manager.
std::function<void()> call(void (UIManager::*action)()) {
    return [action] { onUi(action); };
}

void openSettings() {
    if (SettingsPanel* settings = SettingsPanel::instance.get()) settings->open();
}

// Crown portraits: the crown icon in each crown's metal.
SpriteHandle crownPortrait(Color metal) {
    return uiart::tinted(uiart::icon(uiart::Icon::Crown, 160), metal);
}

const std::vector<SpriteHandle>& crownPortraits() {
    static const std::vector<SpriteHandle> portraits = {
        crownPortrait(Color::rgb255(205, 127, 50)),  crownPortrait(Color::rgb255(200, 205, 215)),
        crownPortrait(Color::rgb255(255, 204, 30)),  crownPortrait(Color::rgb255(170, 230, 235)),
        crownPortrait(Color::rgb255(120, 210, 255)), crownPortrait(Color::rgb255(40, 205, 120)),
    };
    return portraits;
}

// The multiplier's beat: a quick swell and settle, looping while the animator runs.
std::shared_ptr<const AnimatorController> multiplierPulse() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = "MultiplierPulse";
        clip->length = 0.45f;
        clip->wrapMode = WrapMode::Loop;
        AnimationTrack track;
        track.scale = [](float t) {
            // The square is 0 at t = 0, 1 at t = 0.5 and 0 again at t = 1, so x and y go 1, 1.14,
            // 1. Its slope is zero at both ends, so a loop over that span joins without a jerk.
            const float s = std::sin(t * math::pi);
            return Vec3(1 + 0.14f * s * s);
        };
        clip->tracks.push_back(std::move(track));
        auto c = std::make_shared<AnimatorController>();
        c->states.push_back({"Pulse", clip, 1});
        return c;
    }();
    return controller;
}

// The player's purse: a pill with a coin and the "$" amount.
Text* purse(const std::string& name, Transform* parent, float y) {
    // The coin takes 14 to 76 from the pill's left edge. The amount, 320 wide and centred 30 right
    // of the middle, takes 80 to 400, so the two do not meet. The pill gets the suffixed name
    // because the plain one belongs to the text.
    RectTransform* pill = kit::place(name + "Purse", parent, top, {0, y}, {420, 86});
    kit::picture(pill, uiart::roundedRect(420, 86, 43), Color::rgb255(36, 22, 74, 200));
    kit::picture(kit::place("Coin", &pill->transform(), {0, 0.5f}, {14, 0}, {62, 62}), uiart::icon(uiart::Icon::Coin),
                 c::lemon);
    return kit::label(kit::place(name, &pill->transform(), centre, {30, 2}, {320, 86}), "$0",
                      {54, c::cream, TextAnchor::MiddleCenter, 0});
}

// --- Home canvas -------------------------------------------------------------

struct HomeParts {
    GameObject* canvas;
    Button* play;
    InputField* name;
    Transform* hand;
};

HomeParts buildHome(Transform* root) {
    Canvas* canvas = Canvas::create("HomeCanvas", 0, root);
    Transform* t = &canvas->transform();
    HomeParts parts{&canvas->gameObject(), nullptr, nullptr, nullptr};

    kit::label("Title", t, top, {0, -150}, {1000, 350}, "SPIN\nRUSH",
               {190, c::lemon, TextAnchor::MiddleCenter, 9, c::ink})
        ->lineSpacing = 0.85f;
    kit::label("Tagline", t, top, {0, -505}, {900, 80}, "Drag to steer, dash to win!",
               {48, c::cream, TextAnchor::MiddleCenter, 4, c::ink});

    // The player's name: a pill with the field in it.
    RectTransform* pill = kit::place("PlayerName", t, top, {0, -600}, {560, 110});
    kit::picture(pill, uiart::roundedRect(560, 110, 55), Color::rgb255(255, 255, 255, 235), true);
    auto* field = pill->gameObject().addComponent<InputField>();
    field->characterLimit = 12;
    field->textComponent =
        kit::label(kit::fill("Text", &pill->transform(), 20), "", {52, c::ink, TextAnchor::MiddleCenter, 0});
    field->placeholder = kit::label(kit::fill("Placeholder", &pill->transform(), 20), "Your name",
                                    {48, Color::rgb255(40, 26, 80, 110), TextAnchor::MiddleCenter, 0});
    parts.name = field;

    // The tutorial hand sways under the top as it weaves; its lane is the
    // point its local x swings about.
    RectTransform* lane = kit::place("HandLane", t, bottom, {0, 615}, {0, 0});
    RectTransform* hand = kit::place("TutorialHand", &lane->transform(), centre, {0, 0}, {150, 150});
    kit::picture(hand, uiart::icon(uiart::Icon::Hand, 150), c::cream);
    auto* handOutline = hand->gameObject().addComponent<Outline>();
    handOutline->effectColor = c::ink;
    handOutline->effectDistance = {5, -5};
    parts.hand = &hand->transform();
    buildServiceButtons(t);

    promo::addHomePlacement(t);
    PromoVisibility::ensure(); // keeps the panel off dialogs and controls, for the whole process
    parts.play = kit::button(buttons::PLAY, t, bottom, {0, 224}, {620, 170},
                             {c::mint, c::mintDark, uiart::Icon::Play, true, "PLAY", 92}, [] {
                                 AppPromoCanvas::menuButtonPressed();
                                 if (SceneViewManager* views = SceneViewManager::instance.get())
                                     views->switchToGameplay();
                             });
    parts.play->focusFirst = true;
    buildRosterButton(t);
    return parts;
}

// --- Gameplay HUD ------------------------------------------------------------

// The level bar. Its script places the tracker at (h / 1.2 x fill, -49) in
// the tracker's parent, h being the slider's height (it was made for a bar
// standing on its side); the tracker's lane is scaled so that this span is
// the bar's length, and the tracker is scaled back to stay round.
LevelBarScript* buildLevelBar(Transform* hud) {
    constexpr Vec2 barSize{540, 40};
    RectTransform* group = kit::place("LevelBar", hud, top, {0, -270}, {barSize.x + 260, 120});
    auto* bar = group->gameObject().addComponent<LevelBarScript>();

    RectTransform* track = kit::place("Track", &group->transform(), centre, {0, 0}, barSize + Vec2(16));
    kit::picture(track, uiart::roundedRect(static_cast<int>(barSize.x) + 16, static_cast<int>(barSize.y) + 16, 28),
                 Color::rgb255(36, 22, 74, 150));
    RectTransform* sliderRect = kit::place("Slider", &track->transform(), centre, {0, 0}, barSize);
    Image* slider = kit::picture(
        sliderRect, uiart::roundedRect(static_cast<int>(barSize.x), static_cast<int>(barSize.y), 20, 0.8f), c::lemon);
    slider->type = ImageType::Filled;
    slider->setFillAmount(0);
    bar->slider = slider;

    const float k = barSize.x / (barSize.y / 1.2f);
    RectTransform* lane = kit::place("TrackerLane", &sliderRect->transform(), {0, 0.5f}, {0, 49}, {0, 0});
    lane->transform().setLocalScale({k, 1, 1});
    RectTransform* tracker = kit::place("Tracker", &lane->transform(), centre, {0, -49}, {64, 64});
    tracker->transform().setLocalScale({1 / k, 1, 1});
    bar->movingTracker = kit::picture(tracker, uiart::disc(64), c::berry);
    auto* ring = tracker->gameObject().addComponent<Outline>();
    ring->effectColor = c::cream;
    ring->effectDistance = {4, -4};

    auto badge = [&](const char* name, float x, Color body) {
        RectTransform* b = kit::place(name, &group->transform(), centre, {x, 0}, {116, 116});
        kit::picture(b, uiart::disc(116), body);
        auto* edge = b->gameObject().addComponent<Outline>();
        edge->effectColor = c::cream;
        edge->effectDistance = {5, -5};
        return kit::label(kit::fill("Number", &b->transform()), "01",
                          {54, c::cream, TextAnchor::MiddleCenter, 3, c::ink});
    };
    bar->currentLevelNum = badge("CurrentLevel", -(barSize.x / 2 + 74), c::tangerine);
    bar->nexttLevelNum = badge("NextLevel", barSize.x / 2 + 74, c::ocean);
    return bar;
}

struct HudParts {
    GameObject* canvas;
    GameObject* hud;
    Touchpad* pad;
    LevelBarScript* bar;
};

void buildSlowMotionCue(Transform* hud);

HudParts buildHud(Transform* root, UIManager& ui) {
    Canvas* canvas = Canvas::create("GameplayCanvas", 1, root);
    Transform* t = &canvas->transform();
    RectTransform* hudRect = kit::fill("GameplayUI", t);
    Transform* hud = &hudRect->transform();
    HudParts parts{&canvas->gameObject(), &hudRect->gameObject(), nullptr, nullptr};

    // The steering pad lies under everything else of the HUD.
    RectTransform* pad = RectTransform::create("SteeringPad", hud);
    pad->setAnchors({0, 0}, {1, 0.62f});
    pad->setSizeDelta({0, 0});
    pad->setAnchoredPosition({0, 0});
    kit::picture(pad, nullptr, Color::clear(), true);
    parts.pad = pad->gameObject().addComponent<Touchpad>();
    buildSlowMotionCue(hud);

    kit::roundButton(buttons::PAUSE, hud, topLeft, {50, -55}, 130, c::ocean, c::oceanDark, uiart::Icon::Pause,
                     call(&UIManager::pauseGame));

    RectTransform* scoreRow = kit::place("Score", hud, topRight, {-50, -60}, {440, 120});
    kit::picture(kit::place("Coin", &scoreRow->transform(), {1, 0.5f}, {0, 0}, {84, 84}),
                 uiart::icon(uiart::Icon::Coin), c::lemon);
    ui.scoreText = kit::label(kit::place("ScoreText", &scoreRow->transform(), {1, 0.5f}, {-104, 0}, {330, 120}), "$0",
                              {78, c::cream, TextAnchor::MiddleRight, 5, c::ink});

    parts.bar = buildLevelBar(hud);

    ui.FlyingTimeText = kit::label("Multiplier", hud, top, {0, -400}, {400, 150}, "x1",
                                   {118, Color::white(), TextAnchor::MiddleCenter, 7, Color::rgb255(154, 2, 5, 180)});
    ui.FlyingTimeText->gameObject().addComponent<Animator>()->controller = multiplierPulse();
    RectTransform* mulTrack = kit::place("MultiplierTrack", hud, top, {0, -560}, {330, 34});
    kit::picture(mulTrack, uiart::roundedRect(330, 34, 17), Color::rgb255(36, 22, 74, 150));
    Image* mulFill = kit::picture(kit::place("MultiplierFill", &mulTrack->transform(), centre, {0, 0}, {318, 22}),
                                  uiart::roundedRect(318, 22, 11), c::tangerine);
    mulFill->type = ImageType::Filled;
    mulFill->setFillAmount(0.1f);
    ui.multiplierFillBar = mulFill;

    // Boss levels: the two instruction lines low on the screen, over the
    // boss's damage bar (its own canvas), clear of the top and the rank panel.
    ui.DragonInstructionText[0] =
        kit::label("BossTarget", hud, bottom, {0, bossHud::targetY}, {900, bossHud::targetHeight}, "",
                   {40, c::cream, TextAnchor::MiddleCenter, 4, c::ink});
    ui.DragonInstructionText[1] =
        kit::label("BossCrown", hud, bottom, {0, bossHud::crownY}, {900, bossHud::crownHeight}, "",
                   {54, c::lemon, TextAnchor::MiddleCenter, 5, c::ink});
    RectTransform* damage = kit::place("BossDamageBar", hud, top, {0, -800}, {520, 44});
    kit::picture(damage, uiart::roundedRect(520, 44, 22), Color::rgb255(36, 22, 74, 170));
    Image* damageFill = kit::picture(kit::place("Fill", &damage->transform(), centre, {0, 0}, {504, 28}),
                                     uiart::roundedRect(504, 28, 14), c::berry);
    damageFill->type = ImageType::Filled;
    ui.BossDamageBarObj = &damage->gameObject();
    ui.RankPalletsObj = &kit::place("RankPallets", hud, {1, 0.5f}, {-30, 200}, {320, 520})->gameObject();
    buildRankBoard(*ui.RankPalletsObj);
    return parts;
}

// Slow motion's cue: a glowing frame round the screen's edges (a wide faint
// band and a narrow bright one on each side) and a short "SLOW MOTION" low on
// the screen, under the rest of the HUD.
void buildSlowMotionCue(Transform* hud) {
    RectTransform* root = kit::fill("SlowMotionCue", hud);
    auto* cue = root->gameObject().addComponent<SlowMotionCue>();
    const Color tint = Color::rgb255(120, 220, 255);
    for (const auto& [thick, weight] : {std::pair{64.0f, 0.45f}, std::pair{22.0f, 1.0f}}) {
        const Vec2 mins[] = {{0, 0}, {0, 1}, {0, 0}, {1, 0}};
        const Vec2 maxs[] = {{1, 0}, {1, 1}, {0, 1}, {1, 1}};
        const Vec2 sizes[] = {{0, thick}, {0, thick}, {thick, 0}, {thick, 0}};
        for (int side = 0; side < 4; ++side) {
            RectTransform* strip = RectTransform::create("Edge", &root->transform());
            strip->setAnchors(mins[side], maxs[side]);
            strip->setPivot(mins[side]);
            strip->setSizeDelta(sizes[side]);
            strip->setAnchoredPosition({0, 0});
            cue->frame.emplace_back(kit::picture(strip, nullptr, tint));
            cue->weights.push_back(weight);
        }
    }
    cue->label = kit::label("SlowMotionText", &root->transform(), bottom, {0, 330}, {900, 110}, "SLOW MOTION",
                            {84, tint, TextAnchor::MiddleCenter, 6, c::ink});
}

// --- Pause and result screens ----------------------------------------------------

void buildPause(Transform* t, UIManager& ui) {
    kit::Overlay o = kit::overlay("PauseScreen", t, {780, 760}, "PAUSED", c::ocean, c::oceanDark);
    Transform* p = &o.panel->transform();
    kit::label("Hint", p, top, {0, -150}, {680, 120}, "Take a breather!", {56, c::ink, TextAnchor::MiddleCenter, 0});
    kit::button(buttons::CONTINUE, p, centre, {0, 20}, {560, 170},
                {c::mint, c::mintDark, uiart::Icon::Play, true, "RESUME", 80}, call(&UIManager::continueAfterPause))
        ->focusFirst = true;
    kit::roundButton(buttons::PAUSE_HOME, p, bottom, {-130, 70}, 170, c::ocean, c::oceanDark, uiart::Icon::Home,
                     call(&UIManager::homeButtonPressed));
    kit::roundButton(buttons::PAUSE_RESTART, p, bottom, {130, 70}, 170, c::tangerine, c::tangerineDark,
                     uiart::Icon::Restart, call(&UIManager::restartButtonClicked));
    kit::roundButton(buttons::PAUSE_SETTINGS, p, {1, 1}, {-40, 40}, 130, c::grape, Color::rgb255(60, 34, 130),
                     uiart::Icon::Gear, openSettings);
    ui.pauseScreen = &o.root->gameObject();
}

// A video offer: a video icon, "x2" and the doubled amount.
Transform* videoButton(const char* name, Transform* parent, float y, void (UIManager::*action)(), Ref<Text>& amount) {
    ButtonLook look{c::grape, Color::rgb255(60, 34, 130), uiart::Icon::Video, false, "", 60};
    Button* b = kit::button(name, parent, top, {0, y}, {620, 150}, look, call(action));
    Transform* bt = &b->transform();
    kit::picture(kit::place("Icon", bt, centre, {-220, 2}, {84, 84}), uiart::icon(uiart::Icon::Video), c::cream);
    kit::label("Double", bt, centre, {-100, 4}, {130, 120}, "x2", {80, c::lemon, TextAnchor::MiddleCenter, 4, c::ink});
    amount = kit::label("Amount", bt, centre, {120, 4}, {300, 120}, "$0",
                        {66, c::cream, TextAnchor::MiddleCenter, 4, c::ink});
    return bt;
}

void buildGameOver(Transform* t, UIManager& ui) {
    kit::Overlay o = kit::overlay("GameOverScreen", t, {860, 1000}, "GAME OVER", c::berry, c::berryDark);
    Transform* p = &o.panel->transform();
    kit::label("EarnedCaption", p, top, {0, -120}, {700, 70}, "YOU EARNED", {50, c::ink, TextAnchor::MiddleCenter, 0});
    ui.finalScore = kit::label("FinalScore", p, top, {0, -190}, {700, 140}, "$0",
                               {120, c::lemon, TextAnchor::MiddleCenter, 7, c::ink});
    ui.bestScore =
        kit::label("BestScore", p, top, {0, -330}, {700, 60}, "BEST : 0", {44, c::grape, TextAnchor::MiddleCenter, 0});
    ui.totalMoney = purse("TotalMoney", p, -410);
    ui.videoButtons.push_back(
        videoButton(buttons::COLLECT_DOUBLE, p, -530, &UIManager::collectDoubleAndRestart, ui.finalScoreDouble));
    // COLLECT is both the main action and the way home (Esc, a pad's B).
    Button* collect = kit::button(buttons::COLLECT, p, bottom, {-85, 80}, {470, 160},
                                  {c::mint, c::mintDark, uiart::Icon::Coin, true, "COLLECT", 62},
                                  call(&UIManager::collectMoneyAndReturn));
    collect->focusFirst = true;
    collect->gameObject().addComponent<EscapePresses>();
    kit::roundButton(buttons::RESTART, p, bottom, {255, 80}, 160, c::tangerine, c::tangerineDark, uiart::Icon::Restart,
                     call(&UIManager::restartButtonClicked));
    ui.gameOverScreen = &o.root->gameObject();
}

void buildLevelComplete(Transform* t, UIManager& ui) {
    kit::Overlay o = kit::overlay("LevelCompleteScreen", t, {860, 1180}, "LEVEL COMPLETE!", c::mint, c::mintDark);
    Transform* p = &o.panel->transform();

    // Three stars over the ribbon, the middle one raised.
    for (int i = -1; i <= 1; ++i) {
        const float d = i == 0 ? 190.0f : 150.0f;
        RectTransform* star = kit::place("Star", p, top, {i * 175.0f, (i == 0 ? 330.0f : 270.0f)}, {d, d});
        kit::picture(star, uiart::icon(uiart::Icon::Star, 190), c::lemon);
        auto* edge = star->gameObject().addComponent<Outline>();
        edge->effectColor = c::tangerineDark;
        edge->effectDistance = {5, -5};
        star->transform().setLocalEulerAngles({0, 0, i * -12.0f});
    }

    // Crown progress: the portrait and the two lines beside it.
    RectTransform* crown = kit::place("CrownProgress", p, top, {0, -120}, {780, 230});
    kit::picture(crown, uiart::roundedRect(780, 230, 40), Color::rgb255(92, 60, 190, 40));
    RectTransform* portrait = kit::place("CrownPortrait", &crown->transform(), {0, 0.5f}, {20, 0}, {170, 170});
    kit::picture(portrait, crownPortraits()[0], Color::white());
    ui.DragonImgObj = &portrait->gameObject();
    ui.DragonImg = crownPortraits();
    // The lines sit right of the portrait. The progress line is placed from the
    // box's centre, so that the boss level's award (moved to (145, 45), at a
    // smaller size) still ends inside the box: 145 + 470 / 2 = 380 < 390.
    ui.milesText = kit::label("MilesText", &crown->transform(), centre, {95, 30}, {470, 140}, "",
                              {36, c::ink, TextAnchor::MiddleLeft, 0});
    ui.achievementText = kit::label("AchievementText", &crown->transform(), {1, 0.5f}, {-20, -70}, {560, 60}, "",
                                    {33, c::grape, TextAnchor::MiddleLeft, 0});

    kit::label("EarnedCaption", p, top, {0, -375}, {700, 70}, "YOU EARNED", {50, c::ink, TextAnchor::MiddleCenter, 0});
    ui.runningScore = kit::label("RunningScore", p, top, {0, -440}, {700, 140}, "$0",
                                 {120, c::lemon, TextAnchor::MiddleCenter, 7, c::ink});
    ui.lcTotalMoney = purse("LcTotalMoney", p, -590);
    ui.videoButtons.push_back(
        videoButton(buttons::LC_COLLECT_DOUBLE, p, -710, &UIManager::collectDoubleAndContinue, ui.lcEarnedMoney2));

    ButtonLook goLook{c::mint, c::mintDark, uiart::Icon::Next, false, "", 60};
    Button* go = kit::button(buttons::LC_COLLECT, p, bottom, {-85, 80}, {470, 170}, goLook,
                             call(&UIManager::collectMoneyAndContinue));
    go->focusFirst = true;
    Transform* gt = &go->transform();
    kit::label("Caption", gt, centre, {-40, 28}, {340, 80}, "CONTINUE",
               {56, c::cream, TextAnchor::MiddleCenter, 3, c::mintDark})
        ->wrap = false;
    ui.lcEarnedMoney = kit::label("Amount", gt, centre, {-40, -40}, {340, 60}, "$0",
                                  {46, c::lemon, TextAnchor::MiddleCenter, 3, c::mintDark});
    kit::picture(kit::place("Icon", gt, centre, {175, 2}, {76, 76}), uiart::icon(uiart::Icon::Next), c::cream);
    // Esc and a pad's B leave the result screens by their way home.
    kit::roundButton(buttons::LC_HOME, p, bottom, {255, 85}, 160, c::ocean, c::oceanDark, uiart::Icon::Home,
                     call(&UIManager::homeButtonPressed))
        ->gameObject()
        .addComponent<EscapePresses>();
    ui.levelCompleteScreen = &o.root->gameObject();
}

} // namespace

void layOutBossHud(UIManager& ui) {
    // The middle of the screen under the level bar is where the boss runs
    // far ahead: the multiplier and its bar move to the left of it, clear of
    // the rank panel on the right.
    constexpr float x = -360;
    if (Text* mul = ui.FlyingTimeText.get()) {
        RectTransform& r = RectTransform::of(mul->gameObject());
        r.setAnchoredPosition({x, r.anchoredPosition().y});
        r.setSizeDelta({330, r.sizeDelta().y});
    }
    Transform* track = ui.multiplierFillBar ? ui.multiplierFillBar->transform().parent() : nullptr;
    if (track) {
        RectTransform& r = RectTransform::of(track->gameObject());
        r.setAnchoredPosition({x, r.anchoredPosition().y});
    }
    // The camera's introduction shows the boss high up, where the money
    // counter, the level bar and the multiplier are: they give way meanwhile.
    if (auto* inView = GameObject::findObjectOfType<BossInView>(true)) {
        if (ui.scoreText && ui.scoreText->transform().parent())
            inView->introGiveWay.emplace_back(&ui.scoreText->transform().parent()->gameObject());
        if (ui.FlyingTimeText) inView->introGiveWay.emplace_back(&ui.FlyingTimeText->gameObject());
        if (track) inView->introGiveWay.emplace_back(&track->gameObject());
        if (LevelBarScript* bar = GameObject::findObjectOfType<LevelBarScript>(true))
            inView->introGiveWay.emplace_back(&bar->gameObject());
    }
}

GameObject* makeBonusText() {
    // On the left, below the multiplier, drifting up as it fades: clear of
    // the money counter, the level bar, the rank board and the name plate.
    RectTransform* rt = kit::place("BonusText", nullptr, topLeft, {14, -720}, {220, 76});
    kit::label(rt, "$0", {72, c::lemon, TextAnchor::MiddleLeft, 6, c::ink});
    auto* fade = rt->gameObject().addComponent<UIFadeOut>();
    fade->duration = 1;
    fade->shouldRotate = false;
    return &rt->gameObject();
}

// The order matters: the manager exists before the builders fill it, and the HUD comes before the
// overlays because they are placed in its canvas. The home view and settings screen then use the
// finished play button and touchpad.
LevelInterface buildLevelInterface(Transform* sceneCamera) {
    // Every component's awake sees the finished tree (the manager reads its
    // name field when created).
    ConstructionScope scope;
    LevelInterface out;
    GameObject* root = GameObject::create("Interface");
    auto* ui = root->addComponent<UIManager>();
    root->addComponent<PauseKey>();

    HomeParts home = buildHome(&root->transform());
    HudParts hud = buildHud(&root->transform(), *ui);
    Transform* screens = &hud.canvas->transform();
    buildPause(screens, *ui);
    buildGameOver(screens, *ui);
    buildLevelComplete(screens, *ui);
    buildHomeView(home.canvas->transform(), home.play);
    buildSettingsScreen(&root->transform(), hud.pad);
    kit::roundButton(buttons::SETTINGS, &home.canvas->transform(), topRight, {-30, -170}, 120, c::grape,
                     Color::rgb255(60, 34, 130), uiart::Icon::Gear, openSettings);

    ui->mainScreenCanvas = home.canvas;
    ui->gamePlayCanvas = hud.canvas;
    ui->gameplayUI = hud.hud;
    ui->playerNameField = home.name;
    ui->bonusTemplate = makeBonusText;
    // Without a scene camera the manager keeps the value it already had.
    if (sceneCamera) ui->sceneCam = sceneCamera;

    // The result names objects the manager also holds, plus the touchpad, level bar, hand and play
    // button, which are not assigned to it here.
    out.root = root;
    out.ui = ui;
    out.homeCanvas = home.canvas;
    out.gameplayCanvas = hud.canvas;
    out.touchpad = hud.pad;
    out.levelBar = hud.bar;
    out.helpHand = home.hand;
    out.playButton = home.play;
    return out;
}

} // namespace spin
