/*
 * Builds the settings screen in one pass and returns the SettingsPanel that runs it.
 * buildSettingsScreen puts that panel on a new canvas, then has a local Rows helper stack the rows
 * from the top down. The buttons' handlers call back into the panel, and the value texts, created
 * empty, are handed to it as fields. The steering row works through a TouchpadTweaking on the same
 * canvas instead.
 */
#include "content/interface/SettingsScreen.h"

#include <functional>
#include <string>

#include "content/interface/BannerClearance.h"
#include "content/interface/CoversPromotion.h"
#include "content/interface/InterfaceKit.h"
#include "content/interface/UiArt.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/Touchpad.h"
#include "player/TouchpadTweaking.h"
#include "ui/SettingsPanel.h"

namespace spin {

namespace {

namespace c = uiart::colors;
// Anchors as fractions of the parent, with y running up: {0.5, 1} is the middle of the top edge.
constexpr Vec2 top{0.5f, 1}, bottom{0.5f, 0}, left{0, 0.5f}, right{1, 0.5f};
// The step from one row to the next, not the height of its box: a row is 80 - 8 = 72 units tall,
// which leaves 8 between neighbours.
constexpr float rowHeight = 80;
constexpr Vec2 panelSize{980, 1720};
constexpr float canvasHeight = 1920; // the screen canvases match this height whatever the window's shape

// Hands out the list's slots in call order, so the order of the calls in buildSettingsScreen is
// the order on screen. It lives only as long as the build.
struct Rows {
    SettingsPanel* panel;
    Transform* list;
    // Slots taken so far, which is also the index of the next free one.
    int count = 0;

    RectTransform* row(const std::string& title) {
        // The count moves on after its use: the first row sits at 0, the second at -80, the third
        // at -160.
        RectTransform* r = kit::place(title + "Row", list, top, {0, -rowHeight * static_cast<float>(count++)},
                                      {panelSize.x - 90, rowHeight - 8});
        kit::label("Label", &r->transform(), left, {10, 0}, {420, rowHeight - 8}, title,
                   {44, c::ink, TextAnchor::MiddleLeft, 0});
        return r;
    }
    Text* value(RectTransform* r, float x, float width) {
        return kit::label("Value", &r->transform(), right, {x, 0}, {width, rowHeight - 8}, "",
                          {46, c::grape, TextAnchor::MiddleCenter, 0});
    }
    void smallButton(RectTransform* r, const std::string& name, float x, const std::string& caption,
                     std::function<void()> onClick, Color body = c::ocean, Color edge = c::oceanDark) {
        // The caption's length picks the shape: "-" and "+" give a button 90 wide with text of
        // size 60, "BIND" one 220 wide with text of size 40.
        kit::button(name, &r->transform(), right, {x, 6}, {caption.size() > 2 ? 220.0f : 90.0f, 76},
                    {body, edge, uiart::Icon::Play, false, caption, caption.size() > 2 ? 40 : 60}, std::move(onClick));
    }
    // A row whose one button cycles its value: the value is the caption's text.
    Ref<Text> cycle(const std::string& title, const std::string& name,
                    const std::function<void(SettingsPanel&)>& change, float width = 220) {
        RectTransform* r = row(title);
        // The handler outlives this Rows, so it must hold a copy of the panel pointer and of
        // `change`; capturing `this` would leave it dangling after the build.
        SettingsPanel* p = panel;
        Button* b = kit::button(name, &r->transform(), right, {0, 6}, {width, 76},
                                {c::tangerine, c::tangerineDark, uiart::Icon::Play, false, "", 40},
                                [p, change] { change(*p); });
        return kit::label(kit::fill("Value", &b->transform()), "",
                          {40, c::cream, TextAnchor::MiddleCenter, 3, c::tangerineDark});
    }
    // A row with "-" and "+" around its value.
    Ref<Text> stepper(const std::string& title, const std::string& name,
                      const std::function<void(SettingsPanel&, float)>& change) {
        // Both buttons share one callback and differ only in the direction they pass, -1 or 1; the
        // callback turns that into an amount.
        RectTransform* r = row(title);
        SettingsPanel* p = panel;
        smallButton(r, name + "Down", -250, "-", [p, change] { change(*p, -1); });
        Text* v = value(r, -110, 150);
        smallButton(r, name + "Up", 0, "+", [p, change] { change(*p, 1); });
        return v;
    }
};

} // namespace

SettingsPanel* buildSettingsScreen(Transform* root, Touchpad* pad) {
    Canvas* canvas = Canvas::create("SettingsCanvas", 30, root);
    kit::Overlay o = kit::overlay("SettingsScreen", &canvas->transform(), panelSize, "SETTINGS", c::grape,
                                  Color::rgb255(60, 34, 130));
    // The panel sits on the canvas and not on the overlay's root, which it gets as its screen:
    // switching the root off does not switch off the panel's own object.
    auto* panel = canvas->gameObject().addComponent<SettingsPanel>();
    panel->screen = &o.root->gameObject();
    panel->onLook = {c::mint, c::mintDark};
    panel->offLook = {Color::rgb255(150, 140, 176), Color::rgb255(104, 94, 134)}; // a switch at rest: slate
    o.root->gameObject().addComponent<CoversPromotion>();
    // With three actions the calls below take 17 slots, the conflict line included: 17 x 80 = 1360
    // of the 1400 units here. One more row would need 1440, so the list or the step has to change
    // with it.
    RectTransform* list = kit::place("Rows", &o.panel->transform(), top, {0, -110}, {panelSize.x - 90, 1400});
    Rows rows{panel, &list->transform()};

    // volumeStep is read at each press, not at build time, so a later change to it counts from the
    // next press.
    panel->musicText =
        rows.stepper("Music", "Settings.Music", [](SettingsPanel& p, float d) { p.changeMusic(d * p.volumeStep); });
    panel->soundText =
        rows.stepper("Sounds", "Settings.Sound", [](SettingsPanel& p, float d) { p.changeSound(d * p.volumeStep); });
    panel->muteText = rows.cycle("Mute all", "Settings.Mute", [](SettingsPanel& p) { p.toggleMute(); });

    // The steering sensitivity is the pad's own tuning panel.
    auto* tweak = canvas->gameObject().addComponent<TouchpadTweaking>();
    tweak->touchpad = pad;
    tweak->touchpadText = rows.stepper("Steering", "Settings.Steering",
                                       [tweak](SettingsPanel&, float d) {
                                           // Only the sign of the direction matters here; how far
                                           // the value moves is up to the two methods.
                                           if (d > 0)
                                               tweak->IncreaseTouchpadValue();
                                           else
                                               tweak->DecreaseTouchpadValue();
                                       })
                              .get();
    panel->sensitivity = tweak;

    const char* actionTitles[] = {"Steer left", "Steer right", "Pause"};
    const char* actionNames[] = {"Settings.BindLeft", "Settings.BindRight", "Settings.BindPause"};
    // The index serves as the Action, so both arrays must follow the enum's order and hold an
    // entry for each value below Count. A new action also needs a slot in bindingTexts; without
    // these the loop would read or write past an end.
    for (int i = 0; i < static_cast<int>(Action::Count); ++i) {
        RectTransform* r = rows.row(actionTitles[i]);
        // Between the action's name and its BIND button, never under either.
        Text* keys = kit::label("Keys", &r->transform(), left, {290, 0}, {370, rowHeight - 8}, "",
                                {panel->bindingFontSize, c::grape, TextAnchor::MiddleLeft, 0});
        panel->bindingTexts[static_cast<std::size_t>(i)] = keys;
        const auto a = static_cast<Action>(i);
        rows.smallButton(r, actionNames[i], 0, "BIND", [panel, a] { panel->startBinding(a); });
    }
    // Placed by hand because it has no title: the message gets the row's whole width of 890. It
    // still takes its slot from the shared count, or the next row would land on top of it.
    RectTransform* conflictRow =
        kit::place("Conflicts", &list->transform(), top, {0, -rowHeight * static_cast<float>(rows.count++)},
                   {panelSize.x - 90, rowHeight - 8});
    panel->conflictText = kit::label(conflictRow, "", {34, c::berryDark, TextAnchor::MiddleCenter, 0});

    panel->fullscreenText =
        rows.cycle("Full screen", "Settings.Fullscreen", [](SettingsPanel& p) { p.toggleFullscreen(); });
    panel->vsyncText = rows.cycle("Vsync", "Settings.Vsync", [](SettingsPanel& p) { p.toggleVsync(); });
    panel->capText = rows.cycle("Frame cap", "Settings.FrameCap", [](SettingsPanel& p) { p.cycleFrameRateCap(); });
    panel->scaleText =
        rows.cycle("3D resolution", "Settings.RenderScale", [](SettingsPanel& p) { p.cycleRenderScale(); });
    panel->shakeText = rows.cycle("Reduced shake", "Settings.Shake", [](SettingsPanel& p) { p.toggleReducedShake(); });
    // This button is 340 wide where the other cycling rows keep the default of 220.
    panel->paletteText = rows.cycle(
        "Colours", "Settings.Palette", [](SettingsPanel& p) { p.cyclePalette(); }, 340);
    panel->focusText =
        rows.cycle("Pause when away", "Settings.FocusPause", [](SettingsPanel& p) { p.togglePauseOnFocusLoss(); });
    panel->rumbleText = rows.cycle("Rumble", "Settings.Rumble", [](SettingsPanel& p) { p.toggleRumble(); });
    panel->adsText = rows.cycle("Ads", "Settings.Ads", [](SettingsPanel& p) { p.toggleAdsOff(); });

    // The two buttons hang from the panel and not from the list, so rows added above do not move
    // them. At 230 either side of the middle and 380 wide, they leave 80 units between them.
    Button* keys = kit::button("Settings.ResetKeys", &o.panel->transform(), bottom, {-230, 60}, {380, 130},
                               {c::tangerine, c::tangerineDark, uiart::Icon::Restart, true, "KEYS", 56},
                               [panel] { panel->resetBindings(); });
    Button* done =
        kit::button(buttons::SETTINGS_DONE, &o.panel->transform(), bottom, {230, 60}, {380, 130},
                    {c::mint, c::mintDark, uiart::Icon::Play, false, "DONE", 64}, [panel] { panel->close(); });
    done->focusFirst = true;
    // The panel reaches down into the ad banner's strip; its two buttons rise
    // to 16 units over the banner while it shows.
    auto* clearance = canvas->gameObject().addComponent<BannerClearance>();
    // Comes to 100 - 40 + 60 - 16 = 104. The 100 is half the height the panel leaves free on the
    // canvas, the 60 is the buttons' own y above, and the 16 is the gap over the banner. Moving
    // the buttons or resizing the panel means keeping these terms in step.
    clearance->spare = (canvasHeight - panelSize.y) / 2 - 40 + 60 - 16;
    clearance->lift(&RectTransform::of(keys->gameObject()));
    clearance->lift(&RectTransform::of(done->gameObject()));
    return panel;
}

} // namespace spin
