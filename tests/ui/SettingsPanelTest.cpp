// The settings screen through the real level scene: opened from the home
// view and the pause screen, each choice stored and applied at once, kept
// across a restart, keys and pad buttons rebound by pressing them, and a
// key on two actions shown as a conflict.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>

#include "content/interface/LevelInterface.h"
#include "content/interface/SettingsScreen.h"
#include "core/StoredKeys.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Settings.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/window/Application.h"
#include "player/Touchpad.h"
#include "player/TouchpadTweaking.h"
#include "testing/GameHarness.h"
#include "testing/LayoutReport.h"
#include "ui/PlayerOptions.h"
#include "ui/SettingsPanel.h"
#include "ui/UIManager.h"

using namespace spin;

namespace {

// Works the settings screen as a player would: the harness tests click objects by name, press keys
// or pad buttons and step frames, then compare the panel's texts with the state behind them in
// PlayerOptions, the audio mixer, Application and Input::map(). Bindings are read from that one
// map; keysOf() keeps their order but drops pad buttons and sticks, so checks on keys are not
// disturbed by them. VirtualPad feeds controller input in as SDL events. The panel's bindingTexts
// go by row: 0 steers left, 1 steers right, 2 pauses.
std::vector<int> keysOf(Action a) {
    std::vector<int> out;
    for (const Binding& b : Input::map().bindingsOf(a))
        if (b.kind == BindingKind::Key) out.push_back(b.code);
    return out;
}

} // namespace

TEST(SettingsScreen, ChoicesTakeEffectAtOnceAndSurviveARestart) {
    HarnessOptions options;
    // Both harnesses below get this same folder, which is how the second finds what the first
    // stored. The process id keeps test processes running side by side out of each other's data.
    // The first harness sits in its own block so that it is gone before the second starts.
    options.dataDir = testing::TempDir() + "settings-restart-" + std::to_string(getpid());
    {
        GameHarness game(options);
        ASSERT_TRUE(game.startGame());
        game.runSeconds(0.5f);
        ASSERT_TRUE(game.click(buttons::SETTINGS));
        game.step(2);
        ASSERT_TRUE(SettingsPanel::instance->isOpen());
        // A name listed twice is clicked twice. Volume moves by a tenth a click, so two clicks
        // take the music from full to 0.8 and one takes the effects to 0.9. Two clicks on the
        // frame cap arrive at 60.
        for (const char* name :
             {"Settings.MusicDown", "Settings.MusicDown", "Settings.SoundDown", "Settings.Vsync", "Settings.FrameCap",
              "Settings.FrameCap", "Settings.Shake", "Settings.FocusPause", "Settings.Rumble", "Settings.SteeringUp"}) {
            ASSERT_TRUE(game.click(name)) << name;
            game.step(1);
        }
        EXPECT_FLOAT_EQ(Audio::mixer().volume(AudioGroup::Music), 0.8f);
        EXPECT_FLOAT_EQ(Audio::mixer().volume(AudioGroup::Effects), 0.9f);
        EXPECT_FALSE(Application::vsync);
        EXPECT_EQ(Application::frameRateCap, 60);
        EXPECT_EQ(Application::pacedFrameRate(), 60);
        EXPECT_FLOAT_EQ(PlayerOptions::shakeScale(), PlayerOptions::reducedShakeFactor);
        EXPECT_FALSE(Settings::current().pauseOnFocusLoss);
        EXPECT_EQ(SettingsPanel::instance->musicText->text, "80%");
        EXPECT_EQ(SettingsPanel::instance->capText->text, "60 FPS");
        EXPECT_FLOAT_EQ(keys::touchpadValue.get(0), 3.5f);
        EXPECT_FLOAT_EQ(SettingsPanel::instance->sensitivity->touchpad->speed, 3.5f);

        // Mute silences the mixer groups without touching the chosen volumes: after the restart
        // musicVolume is still 0.8 while the mixer stays at 0.
        ASSERT_TRUE(game.click("Settings.Mute"));
        game.step(1);
        EXPECT_EQ(Audio::mixer().volume(AudioGroup::Music), 0.0f);
        EXPECT_EQ(Audio::mixer().volume(AudioGroup::Effects), 0.0f);
        ASSERT_TRUE(game.click(buttons::SETTINGS_DONE));
        game.step(1);
        EXPECT_FALSE(SettingsPanel::instance->isOpen());
    }
    // A new process on the same data folder: the binary loads the choices at start.
    GameHarness game(options);
    // The checks up to startGame() rest on this call alone. The touchpad's speed is looked at only
    // afterwards, because the panel and its touchpad are reached through the running scene.
    PlayerOptions::load();
    EXPECT_TRUE(PlayerOptions::mute);
    EXPECT_FLOAT_EQ(PlayerOptions::musicVolume, 0.8f);
    EXPECT_EQ(Audio::mixer().volume(AudioGroup::Music), 0.0f) << "still muted";
    EXPECT_FALSE(Application::vsync);
    EXPECT_EQ(Application::frameRateCap, 60);
    EXPECT_FALSE(Settings::current().pauseOnFocusLoss);
    ASSERT_TRUE(game.startGame());
    game.runSeconds(0.5f);
    EXPECT_FLOAT_EQ(SettingsPanel::instance->sensitivity->touchpad->speed, 3.5f) << "the pad steers as chosen";
}

TEST(SettingsScreen, PressingAKeyRebindsSteeringFromThePauseScreenAndConflictsShow) {
    GameHarness game;
    keys::home.set(0);
    ASSERT_TRUE(game.loadLevel(1));
    game.step(2);
    game.pressKey("Escape");
    game.step(1);
    ASSERT_TRUE(UIManager::instance->pauseScreen->activeSelf());
    ASSERT_TRUE(game.click(buttons::PAUSE_SETTINGS));
    game.step(1);
    ASSERT_TRUE(SettingsPanel::instance->isOpen());

    // The click only puts the row into waiting; the next key pressed becomes the binding. The step
    // in between lets the panel show its prompt before J arrives.
    ASSERT_TRUE(game.click("Settings.BindLeft"));
    game.step(1);
    EXPECT_EQ(SettingsPanel::instance->bindingTexts[0]->text, "Press a key or pad button...");
    game.pressKey("J");
    game.step(1);
    // The whole list is compared, so J must have replaced the earlier keys rather than joined
    // them. The row's text only has to begin with J, since other bindings of the action may follow
    // it.
    EXPECT_EQ(keysOf(Action::SteerLeft), std::vector<int>{SDL_SCANCODE_J});
    EXPECT_EQ(SettingsPanel::instance->bindingTexts[0]->text.rfind("J", 0), 0u)
        << SettingsPanel::instance->bindingTexts[0]->text;
    std::vector<Binding> stored;
    // The stored string must decode to exactly the live map, so a rebind is saved at once and not
    // first when the screen closes.
    ASSERT_TRUE(PlayerOptions::decodeBindings(keys::keyBindings.get(), stored));
    EXPECT_EQ(stored, Input::map().bindings());

    // Esc while waiting cancels the wait and keeps the old keys; the screen stays open.
    ASSERT_TRUE(game.click("Settings.BindRight"));
    game.step(1);
    game.pressKey("Escape");
    game.step(1);
    EXPECT_FALSE(SettingsPanel::instance->isBinding());
    EXPECT_TRUE(SettingsPanel::instance->isOpen());
    // Two is the number of keys the action had before the cancelled wait; a lost or added key
    // would change it.
    EXPECT_EQ(keysOf(Action::SteerRight).size(), 2u);

    // The same key on two actions is named on the screen.
    ASSERT_TRUE(game.click("Settings.BindPause"));
    game.step(1);
    game.pressKey("J");
    game.step(1);
    // The second use of J is accepted and reported, not refused. The sentence is searched for
    // inside the text, so other words may stand around it.
    EXPECT_NE(SettingsPanel::instance->conflictText->text.find("J steers left and pauses"), std::string::npos)
        << SettingsPanel::instance->conflictText->text;

    // Back to the run: J now steers left through the pad.
    ASSERT_TRUE(game.click("Settings.ResetKeys"));
    // The reset has just taken J off Pause as well, so this time it is bound to steering left
    // alone and cannot pause the run below.
    ASSERT_TRUE(game.click("Settings.BindLeft"));
    game.step(1);
    game.pressKey("J");
    game.step(1);
    // No row is waiting now, so the same key that cancelled a wait above closes the whole screen.
    game.pressKey("Escape"); // closes the settings
    game.step(1);
    EXPECT_FALSE(SettingsPanel::instance->isOpen());
    ASSERT_TRUE(game.click(buttons::CONTINUE));
    game.step(1);
    game.holdKey("J");
    // Left is negative, so the lowest value over ten frames is kept. It starts at 0 and stays
    // there if the key never steers, which fails the check; a single negative frame is enough to
    // pass.
    float seen = 0;
    for (int i = 0; i < 10; ++i) {
        game.step(1);
        seen = std::min(seen, SettingsPanel::instance->sensitivity->touchpad->HorizontalValue());
    }
    game.releaseKey("J");
    EXPECT_LT(seen, 0) << "J steers left";
}

namespace {
// SDL's virtual game controller, its events fed to the game as the window's pump would.
class VirtualPad {
public:
    // If SDL cannot start the subsystem or attach the device, joystick_ stays null and ok()
    // reports false; callers have to check that before using button(). The closing pump() delivers
    // the device-added event, without which Input would not count the pad.
    VirtualPad() {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
        pump();
    }
    // Undoes the constructor in reverse. The pump comes after the detach and before the subsystem
    // shuts down, so that Input still receives the removal event.
    ~VirtualPad() {
        if (joystick_) SDL_JoystickClose(joystick_);
        if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
        pump();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    bool ok() const { return joystick_ != nullptr; }
    void button(SDL_GameControllerButton b, bool down) {
        // This only records the new state inside SDL; the event appears at the next joystick
        // update, which pump() runs.
        SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
        pump();
    }
    static void pump() {
        // The update has to come first, as it turns recorded button states into queued events for
        // the loop to hand on. The loop then empties the queue.
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) Input::handleEvent(e);
    }

private:
    // The two fields are tested separately on destruction, so a device that was attached but could
    // not be opened is still detached.
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};
} // namespace

TEST(SettingsScreen, APadButtonBoundOnTheScreenSteersThroughTheVirtualController) {
    GameHarness game;
    // Declared after the harness and therefore destroyed before it, so the pad's last events are
    // pumped while the game still exists.
    VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    keys::home.set(0);
    ASSERT_TRUE(game.loadLevel(1));
    game.step(2);
    ASSERT_EQ(Input::gamepadCount(), 1) << "the plugged-in pad is seen";
    ASSERT_TRUE(game.click(buttons::PAUSE));
    game.step(1);
    ASSERT_TRUE(game.click(buttons::PAUSE_SETTINGS));
    game.step(1);
    ASSERT_TRUE(game.click("Settings.BindLeft"));
    game.step(1);
    // Press and release each get their own frame: the panel can see the button go down, and X is
    // up again before play resumes.
    pad.button(SDL_CONTROLLER_BUTTON_X, true);
    game.step(1);
    pad.button(SDL_CONTROLLER_BUTTON_X, false);
    game.step(1);
    ASSERT_FALSE(SettingsPanel::instance->isBinding());
    const std::vector<Binding> left = Input::map().bindingsOf(Action::SteerLeft);
    // Membership is checked instead of the whole list, so a stick or key bound to the same action
    // does not matter; only the D-pad button has to be gone.
    EXPECT_NE(std::find(left.begin(), left.end(),
                        Binding{Action::SteerLeft, BindingKind::PadButton, SDL_CONTROLLER_BUTTON_X}),
              left.end());
    EXPECT_EQ(std::find(left.begin(), left.end(),
                        Binding{Action::SteerLeft, BindingKind::PadButton, SDL_CONTROLLER_BUTTON_DPAD_LEFT}),
              left.end())
        << "the new button replaces the old one";

    ASSERT_TRUE(game.click(buttons::SETTINGS_DONE));
    ASSERT_TRUE(game.click(buttons::CONTINUE));
    game.step(1);
    pad.button(SDL_CONTROLLER_BUTTON_X, true);
    float seen = 0;
    for (int i = 0; i < 10; ++i) {
        game.step(1);
        seen = std::min(seen, SettingsPanel::instance->sensitivity->touchpad->HorizontalValue());
    }
    pad.button(SDL_CONTROLLER_BUTTON_X, false);
    EXPECT_LT(seen, 0) << "X steers left";
}

TEST(SettingsScreen, KeysAndPadButtonsReadAsAPlayerNamesThem) {
    using K = BindingKind;
    // The kind decides how the number is read, since key codes and pad codes overlap. The pad
    // prefix separates the left arrow key from the left D-pad button, and a stick names its
    // direction while a trigger does not.
    const struct {
        Binding binding;
        const char* shown;
    } cases[] = {
        {{Action::Pause, K::Key, SDL_SCANCODE_ESCAPE}, "Esc"},
        {{Action::Pause, K::Key, SDL_SCANCODE_AC_BACK}, "Back"},
        {{Action::SteerLeft, K::Key, SDL_SCANCODE_LEFT}, "Left"},
        {{Action::SteerLeft, K::Key, SDL_SCANCODE_J}, "J"},
        {{Action::SteerLeft, K::PadButton, SDL_CONTROLLER_BUTTON_DPAD_LEFT}, "Pad Left"},
        {{Action::SteerRight, K::PadButton, SDL_CONTROLLER_BUTTON_DPAD_RIGHT}, "Pad Right"},
        {{Action::Pause, K::PadButton, SDL_CONTROLLER_BUTTON_START}, "Pad Start"},
        {{Action::Pause, K::PadButton, SDL_CONTROLLER_BUTTON_LEFTSHOULDER}, "Pad LB"},
        {{Action::SteerLeft, K::PadAxisNegative, SDL_CONTROLLER_AXIS_LEFTX}, "Pad Left stick left"},
        {{Action::SteerRight, K::PadAxisPositive, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}, "Pad RT"},
    };
    for (const auto& c : cases) EXPECT_EQ(SettingsPanel::bindingName(c.binding), c.shown);
}

TEST(SettingsScreen, RebindingPauseKeepsEscAsTheWayOut) {
    GameHarness game;
    keys::home.set(0);
    ASSERT_TRUE(game.loadLevel(1));
    game.step(2);
    ASSERT_TRUE(game.click(buttons::PAUSE));
    ASSERT_TRUE(game.click(buttons::PAUSE_SETTINGS));
    game.step(1);
    ASSERT_TRUE(game.click("Settings.BindPause"));
    game.step(1);
    game.pressKey("P");
    game.step(1);
    // Order matters here: the chosen key comes first and Esc is added behind it.
    EXPECT_EQ(keysOf(Action::Pause), (std::vector<int>{SDL_SCANCODE_P, SDL_SCANCODE_ESCAPE}));
    // Rebinding by a key replaces only keys, so the pad buttons of Pause are still listed.
    EXPECT_EQ(SettingsPanel::instance->bindingTexts[2]->text, "P, Esc, Pad Start, Pad B");

    // Esc while Pause waits for its key cancels, as on every other row.
    ASSERT_TRUE(game.click("Settings.BindPause"));
    game.step(1);
    game.pressKey("Escape");
    game.step(1);
    EXPECT_FALSE(SettingsPanel::instance->isBinding());
    EXPECT_EQ(keysOf(Action::Pause), (std::vector<int>{SDL_SCANCODE_P, SDL_SCANCODE_ESCAPE}));

    // A table stored before Esc was fixed gets it back when read.
    Input::map().setBindings({{Action::Pause, BindingKind::Key, SDL_SCANCODE_P}});
    EXPECT_EQ(keysOf(Action::Pause), (std::vector<int>{SDL_SCANCODE_P, SDL_SCANCODE_ESCAPE}));
    // From here Esc is the only key left on Pause, so both presses below depend on it.
    Input::map().unbind(Action::Pause);
    EXPECT_EQ(keysOf(Action::Pause), std::vector<int>{SDL_SCANCODE_ESCAPE});

    // Esc still leaves the settings and the pause screen, back into the run.
    game.pressKey("Escape");
    game.step(1);
    EXPECT_FALSE(SettingsPanel::instance->isOpen());
    // Each press leaves one layer: the first closed the settings, this one closes the pause
    // screen.
    game.pressKey("Escape");
    game.step(1);
    EXPECT_FALSE(UIManager::instance->pauseScreen->activeSelf());
}

TEST(SettingsScreen, OnAndOffShowInTheSwitchColourAndLongKeyListsFitTheirRows) {
    // Two sizes share the 9:16 shape at different scales; 300 by 900 is a much narrower 1:3, the
    // hardest for long rows.
    for (const Vec2 size : {Vec2(540, 960), Vec2(360, 640), Vec2(300, 900)}) {
        HarnessOptions options;
        options.screenWidth = static_cast<int>(size.x);
        options.screenHeight = static_cast<int>(size.y);
        GameHarness game(options);
        Settings::current().adsOff = true; // the screen alone
        ASSERT_TRUE(game.startGame());
        game.runSeconds(0.5f);
        // The claim button may or may not be showing after the start, so it is clicked only when
        // present; otherwise it could stand in the way of the settings button.
        if (game.hasButton("ClaimButton")) game.click("ClaimButton");
        game.runSeconds(1);
        ASSERT_TRUE(game.click(buttons::SETTINGS));
        game.step(2);
        SettingsPanel& panel = *SettingsPanel::instance;
        auto body = [&](const char* name) { return game.find(name)->getComponent<Image>()->color; };
        EXPECT_EQ(body("Settings.Mute"), panel.offLook.body) << "not muted";
        EXPECT_EQ(body("Settings.Rumble"), panel.onLook.body) << "rumble on";
        // Were the two colours equal, the checks on either side would pass whatever the switch
        // showed.
        EXPECT_NE(panel.onLook.body, panel.offLook.body);
        ASSERT_TRUE(game.click("Settings.Mute"));
        EXPECT_EQ(panel.muteText->text, "ON");
        EXPECT_EQ(body("Settings.Mute"), panel.onLook.body);

        // Every pad direction on Steer right: the list takes a smaller size and stays in its row.
        for (int b : {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_Y})
            Input::map().bind({Action::SteerRight, BindingKind::PadButton, b});
        Input::map().bind({Action::SteerRight, BindingKind::Key, SDL_SCANCODE_KP_6});
        // The bindings were added straight to the map, behind the panel's back, so it has to be
        // told to rebuild its texts before sizes are measured.
        panel.refresh();
        game.step(1);
        EXPECT_LT(panel.bindingTexts[1]->fontSize, panel.bindingFontSize);
        LayoutScreen screen = layout::capture("settings");
        const std::vector<std::string> faults = layout::check(screen);
        // Comparing with an empty list, rather than asking whether it is empty, prints the faults
        // themselves when the check fails.
        EXPECT_EQ(faults, std::vector<std::string>{}) << size.x << "x" << size.y;
        // Takes the four extra bindings off the shared map again, so they do not carry over to the
        // next size.
        Input::map().resetDefaults();
    }
}
