// Every screen from the keyboard and from a gamepad, through the real scenes:
// where the focus starts on each screen and where each arrow takes it from
// there, the result screens' way out by Esc, a pointer hiding the ring, and two
// whole playthroughs made of nothing but key presses and of nothing but pad buttons.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/interface/HomeView.h"
#include "content/interface/LevelInterface.h"
#include "content/interface/SettingsScreen.h"
#include "content/scenes/GameScenes.h"
#include "core/GlobalValues.h"
#include "core/StoredKeys.h"
#include "platform/core/DateTime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/core/WallClock.h"
#include "platform/input/Input.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "player/MovementController.h"
#include "testing/Autopilot.h"
#include "testing/GameHarness.h"
#include "ui/SettingsPanel.h"
#include "ui/UIManager.h"

using namespace spin;

namespace {
std::string focusName() {
    Selectable* s = FocusNavigator::focused();
    return s ? s->gameObject().name : "(none)";
}
bool levelComplete() {
    return UIManager::instance && UIManager::instance->levelCompleteScreen->activeInHierarchy();
}
bool gameOver() {
    return UIManager::instance && UIManager::instance->gameOverScreen->activeInHierarchy();
}
bool paused() {
    return UIManager::instance && UIManager::instance->pauseScreen->activeSelf();
}
bool onHome() {
    return UIManager::instance && UIManager::instance->mainScreenCanvas->activeInHierarchy() &&
           !GlobalValues::gameStarted;
}

enum class Nav { Left, Right, Up, Down, Press, Back };

// One way of playing: the keyboard or a pad's buttons.
struct Controls {
    const char* name;
    std::function<void(GameHarness&, Nav)> send;
};

void key(GameHarness& game, Nav n) {
    static const char* names[] = {"Left", "Right", "Up", "Down", "Return", "Escape"};
    game.pressKey(names[static_cast<int>(n)]);
}

int padId = -1;
void pad(GameHarness& game, Nav n) {
    static const SDL_GameControllerButton buttons[] = {
        SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_UP,
        SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B};
    if (padId < 0) {
        padId = Input::injectGamepadAdded();
        game.step();
    }
    Input::injectGamepadButton(padId, buttons[static_cast<int>(n)], true);
    game.step();
    Input::injectGamepadButton(padId, buttons[static_cast<int>(n)], false);
    game.step();
}

// Brings a fresh game to its home view with the day's reward taken and no ad card up.
void toHome(GameHarness& game) {
    keys::receivedRewardDayNum.set(1);
    keys::money.set(1000); // enough for the upgrades, so that their buttons can be pressed
    ASSERT_TRUE(game.startGame());
    game.runSeconds(1.5f);
    ASSERT_TRUE(onHome());
}

struct Moves {
    const char* screen;
    std::function<void(GameHarness&)> open;
    const char* first;
    const char* left;
    const char* right;
    const char* up;
    const char* down;
};
} // namespace

// On each screen: the main action has the focus first, and each arrow from it
// goes to the nearest control that way (or stays where nothing lies that way).
TEST(FocusNavigation, FirstFocusAndArrowMovesOnEveryScreen) {
    const std::vector<Moves> table = {
        {"daily reward",
         [](GameHarness& game) {
             ASSERT_TRUE(game.startGame());
             game.runSeconds(1.5f);
         },
         homeButtons::DAILY_CLAIM, homeButtons::DAILY_CLAIM, buttons::SETTINGS, homeButtons::DAILY_CLAIM,
         homeButtons::DAILY_CLAIM},
        {"home", toHome, buttons::PLAY, homeButtons::BUY_SPEED, homeButtons::BUY_EARNING, "AchievementsButton",
         homeButtons::BUY_BOOST},
        {"settings",
         [](GameHarness& game) {
             toHome(game);
             ASSERT_TRUE(game.click(buttons::SETTINGS));
             game.runSeconds(1);
         },
         buttons::SETTINGS_DONE, "Settings.ResetKeys", buttons::SETTINGS_DONE, "Settings.Ads", buttons::SETTINGS_DONE},
        {"best list",
         [](GameHarness& game) {
             toHome(game);
             ASSERT_TRUE(game.click("LeaderboardButton"));
             game.runSeconds(1);
         },
         "GamesScreenClose", "GamesScreenClose", "GamesScreenClose", "GamesScreenClose", "GamesScreenClose"},
        {"roster",
         [](GameHarness& game) {
             toHome(game);
             ASSERT_TRUE(game.click("RosterButton"));
             game.runSeconds(2);
         },
         "Player_1", "Player_1", "Player_2", "Player_1", "Player_4"},
        {"pause",
         [](GameHarness& game) {
             toHome(game);
             ASSERT_TRUE(game.click(buttons::PLAY));
             game.runSeconds(1);
             game.pressKey("Escape");
             game.runSeconds(0.5f);
             ASSERT_TRUE(paused());
         },
         buttons::CONTINUE, buttons::CONTINUE, buttons::CONTINUE, buttons::PAUSE_SETTINGS, buttons::PAUSE_HOME},
        {"game over",
         [](GameHarness& game) {
             toHome(game);
             ASSERT_TRUE(game.click(buttons::PLAY));
             Autopilot::install(AutopilotMode::Crash);
             ASSERT_TRUE(game.runUntil(gameOver, 60));
             game.runSeconds(1);
         },
         buttons::COLLECT, buttons::COLLECT, buttons::RESTART, buttons::COLLECT_DOUBLE, buttons::COLLECT},
        {"level complete",
         [](GameHarness& game) {
             toHome(game);
             ASSERT_TRUE(game.click(buttons::PLAY));
             Autopilot::install(AutopilotMode::Finish);
             ASSERT_TRUE(game.runUntil(levelComplete, 150));
             game.runSeconds(1);
         },
         buttons::LC_COLLECT, buttons::LC_COLLECT, buttons::LC_HOME, buttons::LC_COLLECT_DOUBLE, buttons::LC_COLLECT},
    };
    for (const Moves& m : table) {
        SCOPED_TRACE(m.screen);
        GameHarness game;
        m.open(game);
        if (HasFatalFailure()) return;
        Autopilot::uninstall();
        EXPECT_EQ(focusName(), m.first);
        EXPECT_FALSE(FocusNavigator::ringVisible()) << "no ring before a key is pressed";
        game.pressKey("Down");
        EXPECT_EQ(focusName(), m.first) << "the first key only shows the ring";
        EXPECT_TRUE(FocusNavigator::ringVisible());
        Selectable* first = FocusNavigator::focused();
        ASSERT_NE(first, nullptr);
        const std::pair<const char*, const char*> moves[] = {
            {"Left", m.left}, {"Right", m.right}, {"Up", m.up}, {"Down", m.down}};
        for (auto [arrow, expected] : moves) {
            FocusNavigator::setFocus(first, true);
            game.pressKey(arrow);
            EXPECT_EQ(focusName(), expected) << arrow << " from " << m.first;
        }
    }
}

// Esc (and a pad's B) leaves the result screens by their way home, and moves
// the focus back to the main action of what is under them.
TEST(FocusNavigation, EscLeavesTheResultScreensHome) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "level complete" : "game over");
        GameHarness game;
        toHome(game);
        ASSERT_TRUE(game.click(buttons::PLAY));
        Autopilot::install(won ? AutopilotMode::Finish : AutopilotMode::Crash);
        ASSERT_TRUE(game.runUntil(won ? levelComplete : gameOver, 150));
        Autopilot::uninstall();
        game.runSeconds(1.5f);
        game.pressKey("Escape");
        ASSERT_TRUE(game.runUntil([] { return onHome() && GameObject::find(buttons::PLAY); }, 5));
        game.runSeconds(1);
        EXPECT_FALSE(paused()) << "the press did not pause anything as well";
        EXPECT_EQ(keys::currentLevel.get(1), won ? 2 : 1);
    }
}

// During a run the arrows steer and no ring is drawn, although the run's own
// pause button could take a focus; a pointer press hides the ring until a key.
TEST(FocusNavigation, ArrowsSteerDuringARunAndAPointerHidesTheRing) {
    GameHarness game;
    toHome(game);
    game.pressKey("Tab");
    EXPECT_TRUE(FocusNavigator::ringVisible());
    game.pressKey("Tab");
    EXPECT_NE(focusName(), buttons::PLAY) << "Tab moved on";
    game.pointerDown({5, 5});
    game.step();
    game.pointerUp({5, 5});
    game.step();
    EXPECT_FALSE(FocusNavigator::ringVisible());

    ASSERT_TRUE(game.click(buttons::PLAY));
    game.runSeconds(1);
    ASSERT_TRUE(MovementController::instance);
    const float x = MovementController::instance->transform().position().x;
    game.holdKey("Right");
    game.runSeconds(0.5f);
    game.releaseKey("Right");
    game.step();
    EXPECT_EQ(FocusNavigator::focused(), nullptr);
    EXPECT_FALSE(FocusNavigator::ringVisible());
    EXPECT_TRUE(GlobalValues::gameStarted) << "Right did not press the pause button";
    EXPECT_FALSE(paused());
    EXPECT_GT(MovementController::instance->transform().position().x, x) << "Right steered the top";
}

// From the first start to the next level and back through pause, settings and
// the roster, with only one kind of input. The autopilot steers the run itself
// (the arrows steer too, but a scripted line through the hazards would be a
// second autopilot); every press of a menu is a key or a pad button.
TEST(FocusNavigation, KeyOnlyAndPadOnlyPlaythroughs) {
    for (const Controls& in : {Controls{"keys", key}, Controls{"pad", pad}}) {
        SCOPED_TRACE(in.name);
        padId = -1;
        GameHarness game;
        WallClock::setFixed(DateTime(2027, 1, 4, 12, 0, 0));
        auto send = [&](Nav n, float wait = 0.5f) {
            in.send(game, n);
            game.runSeconds(wait);
        };
        ASSERT_TRUE(game.startGame());
        game.runSeconds(1.5f);

        // First start: the day's reward.
        ASSERT_EQ(focusName(), homeButtons::DAILY_CLAIM);
        send(Nav::Press, 2);
        const int claimed = keys::money.get(0);
        EXPECT_GT(claimed, 0);
        ASSERT_TRUE(onHome());
        ASSERT_EQ(focusName(), buttons::PLAY);

        // Buy an upgrade: down to the cards, across to the earnings (which leave
        // the run as the autopilot knows it) and press.
        send(Nav::Down);
        ASSERT_EQ(focusName(), homeButtons::BUY_BOOST);
        send(Nav::Right);
        ASSERT_EQ(focusName(), homeButtons::BUY_EARNING);
        send(Nav::Press);
        EXPECT_EQ(keys::earningAmount.level.get(1), 2);
        EXPECT_LT(keys::money.get(0), claimed);
        // The reward bought one upgrade: none can be afforded now. The focus
        // stays on the greyed card, where a second press does nothing.
        ASSERT_FALSE(game.hasButton(homeButtons::BUY_EARNING));
        ASSERT_EQ(focusName(), homeButtons::BUY_EARNING);
        send(Nav::Press);
        EXPECT_EQ(keys::earningAmount.level.get(1), 2);
        send(Nav::Up);
        ASSERT_EQ(focusName(), buttons::PLAY);

        // Settings: up to the roster corner, across to the cog, a change, and back.
        send(Nav::Up);
        ASSERT_EQ(focusName(), "AchievementsButton");
        send(Nav::Up);
        ASSERT_EQ(focusName(), "PlayerName");
        send(Nav::Up);
        ASSERT_EQ(focusName(), "RosterButton");
        send(Nav::Right);
        ASSERT_EQ(focusName(), buttons::SETTINGS);
        send(Nav::Press, 1);
        ASSERT_TRUE(SettingsPanel::instance->isOpen());
        ASSERT_EQ(focusName(), buttons::SETTINGS_DONE);
        for (const char* row : {"Settings.Ads", "Settings.Rumble", "Settings.FocusPause"}) {
            send(Nav::Up);
            ASSERT_EQ(focusName(), row);
        }
        const bool before = Settings::current().pauseOnFocusLoss;
        send(Nav::Press);
        EXPECT_NE(Settings::current().pauseOnFocusLoss, before);
        send(Nav::Back, 1);
        EXPECT_FALSE(SettingsPanel::instance->isOpen());
        EXPECT_EQ(focusName(), buttons::SETTINGS) << "the focus came back to what opened it";

        // The roster and back.
        send(Nav::Left);
        ASSERT_EQ(focusName(), "RosterButton");
        send(Nav::Press, 2);
        ASSERT_EQ(game.sceneName(), PLAYER_SELECTION_SCENE);
        EXPECT_NE(FocusNavigator::focused(), nullptr);
        send(Nav::Back, 2);
        ASSERT_TRUE(game.runUntil(onHome, 5));
        game.runSeconds(1);
        ASSERT_EQ(focusName(), buttons::PLAY);

        // PLAY, a pause and a resume, a won level.
        Autopilot::install(AutopilotMode::Finish);
        Autopilot::instance->enabledInHome = false; // it steers; the menus are ours
        send(Nav::Press, 1);
        ASSERT_TRUE(GlobalValues::gameStarted);
        EXPECT_EQ(FocusNavigator::focused(), nullptr);
        send(Nav::Back);
        ASSERT_TRUE(paused());
        ASSERT_EQ(focusName(), buttons::CONTINUE);
        send(Nav::Press);
        ASSERT_FALSE(paused());
        ASSERT_TRUE(game.runUntil([] { return levelComplete() || gameOver(); }, 150));
        ASSERT_TRUE(levelComplete()) << "the run was lost";
        Autopilot::uninstall();
        game.runSeconds(1.5f);

        // COLLECT, then the next level's home view and its run.
        ASSERT_EQ(focusName(), buttons::LC_COLLECT);
        send(Nav::Press);
        ASSERT_TRUE(game.runUntil([&] { return game.sceneName() == "Level2"; }, 3));
        // An ad card may come up first; its close button takes the focus.
        ASSERT_TRUE(game.runUntil([] { return FocusNavigator::focused() != nullptr; }, 3));
        for (int i = 0; i < 3 && focusName() != buttons::PLAY; ++i) send(Nav::Back, 1);
        ASSERT_EQ(focusName(), buttons::PLAY);
        send(Nav::Press, 1);
        EXPECT_TRUE(GlobalValues::gameStarted);
        EXPECT_EQ(keys::currentLevel.get(0), 2);
    }
}

// A settings row waiting for a key takes the next key for itself: Enter that
// started the wait is not bound, and an arrow then bound does not move the focus.
TEST(FocusNavigation, AKeyBeingBoundIsNotANavigationKey) {
    GameHarness game;
    toHome(game);
    ASSERT_TRUE(game.click(buttons::SETTINGS));
    game.runSeconds(1);
    Selectable* row = nullptr;
    for (Selectable* s : FocusNavigator::controls())
        if (s->gameObject().name == "Settings.BindLeft") row = s;
    ASSERT_NE(row, nullptr);
    FocusNavigator::setFocus(row, true);
    game.pressKey("Return");
    ASSERT_TRUE(SettingsPanel::instance->isBinding()) << "Enter started the wait and was not taken as the key";
    game.pressKey("Up");
    EXPECT_FALSE(SettingsPanel::instance->isBinding());
    EXPECT_EQ(FocusNavigator::focused(), row);
    bool bound = false;
    for (const Binding& b : Input::map().bindingsOf(Action::SteerLeft))
        bound = bound || (b.kind == BindingKind::Key && b.code == SDL_SCANCODE_UP);
    EXPECT_TRUE(bound);
}

// The left stick moves the focus once per push past half way, not every frame it is held.
TEST(FocusNavigation, TheLeftStickMovesOncePerPush) {
    GameHarness game;
    toHome(game);
    const int id = Input::injectGamepadAdded();
    game.step();
    game.pressKey("Tab"); // shows the ring on PLAY
    ASSERT_EQ(focusName(), buttons::PLAY);
    Input::injectGamepadAxis(id, SDL_CONTROLLER_AXIS_LEFTY, -0.9f); // up
    game.step(10);
    EXPECT_EQ(focusName(), "AchievementsButton");
    Input::injectGamepadAxis(id, SDL_CONTROLLER_AXIS_LEFTY, 0);
    game.step();
    Input::injectGamepadAxis(id, SDL_CONTROLLER_AXIS_LEFTY, 0.9f); // down
    game.step(10);
    EXPECT_EQ(focusName(), buttons::PLAY);
}
