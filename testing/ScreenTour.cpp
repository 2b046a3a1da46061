/*
 * Drives the running game through its screens once per requested window size, saving a picture of
 * each stop and collecting the layout faults found there. runScreenTour prepares the output folder
 * and an optional promotion server, then runs one SizeTour per size in turn; they all append to
 * the same JSON array and fault list, which end up in layout.json. Within a SizeTour the stops
 * share one game and one data folder, so their order matters: each starts from the progress, money
 * and view the earlier ones left. A step that fails is recorded as a fault, and the tour then goes
 * on with what can still be done.
 */
#include "testing/ScreenTour.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "boss/BossFight.h"
#include "content/interface/GamesScreens.h"
#include "content/interface/HomeView.h"
#include "content/interface/HouseAdCards.h"
#include "content/interface/LevelInterface.h"
#include "content/interface/NotificationCanvas.h"
#include "content/interface/RosterButton.h"
#include "content/interface/SettingsScreen.h"
#include "content/scenes/GameScenes.h"
#include "content/scenes/PlayerSelectionScene.h"
#include "core/GameManager.h"
#include "core/GlobalValues.h"
#include "core/StoredKeys.h"
#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/core/WallClock.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/MovementController.h"
#include "promo/AppPromoCanvas.h"
#include "roster/LaunchNotification.h"
#include "testing/Autopilot.h"
#include "testing/GameHarness.h"
#include "testing/LayoutReport.h"
#include "ui/PlayerOptions.h"
#include "ui/UIManager.h"

// POSIX leaves this declaration to the program; it is handed to the server so that the child
// inherits this process's environment.
extern char** environ;

namespace spin {
namespace fs = std::filesystem;

namespace {
// The day the tour plays on, so that the streak and the clock read the same every run.
const DateTime tourDay{2027, 1, 4, 12, 0, 0};

// The frames from a level's start to just before the piece it brings (the
// README's level pictures are taken at the same moments).
constexpr int levelFrames[] = {354, 1814, 514, 674, 674, 674, 514, 674, 514, 674, 814, 1534};

// The reference promotion server as a child process on a free loopback port.
class PromoServerProcess {
public:
    // Returns early on failure with root_ still empty, which is how the caller learns that there
    // is no server. An empty program name means that none was asked for.
    explicit PromoServerProcess(const std::string& program) {
        if (program.empty()) return;
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // The port is not known beforehand, so the root has to be read back from what the server
        // prints.
        std::string port = "0";
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("--port"), port.data(), nullptr};
        const int failed = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must drop its copy of the write end: only then does a child that exits early
        // show up as end of file in the loop below, instead of a full wait for the timeout.
        close(out[1]);
        // posix_spawn returns the error number itself. The pid is unspecified after a failure, so
        // it is reset to keep the destructor from signalling some other process.
        if (failed != 0) {
            pid_ = -1;
            close(out[0]);
            return;
        }
        // Its first line names the root: "promo_server: serving http://127.0.0.1:PORT/... (...)".
        // A server that says nothing within five seconds is taken as not started.
        std::string line;
        char c = 0;
        // Reading byte by byte stops right at the newline. The timeout starts afresh for each
        // byte, and 512 characters is the most that is taken.
        pollfd ready{out[0], POLLIN, 0};
        while (line.size() < 512 && poll(&ready, 1, 5000) == 1 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        const auto at = line.find("serving ");
        if (at == std::string::npos) return;
        // "serving " has 8 characters, so the root starts at at + 8 and runs to the next space. In
        // "x: serving ROOT (y)", at is 3 and end is 15, which gives 15 - 3 - 8 = 4 characters,
        // "ROOT". With no space after it, the rest of the line is taken.
        const auto end = line.find(' ', at + 8);
        root_ = line.substr(at + 8, end == std::string::npos ? std::string::npos : end - at - 8);
    }
    // The guard matters because kill() with -1 would signal every process this one may signal.
    // waitpid() then blocks until the server has gone, so no zombie is left behind.
    ~PromoServerProcess() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    // A copy would hold the same pid, and both destructors would signal and wait for it.
    PromoServerProcess(const PromoServerProcess&) = delete;
    PromoServerProcess& operator=(const PromoServerProcess&) = delete;
    const std::string& root() const { return root_; }

private:
    pid_t pid_ = -1;
    std::string root_;
};

// A null reference counts as inactive, so predicates can ask before the screen exists.
bool active(const Ref<GameObject>& g) {
    return g && g->activeInHierarchy();
}
// Looks the object up by name on each call, so a wait notices one that appears or goes between
// frames. A missing object counts as not shown.
bool shown(const char* name) {
    GameObject* g = GameObject::find(name);
    return g && g->activeInHierarchy();
}
// The panel being up is not enough: its first picture must have loaded too, or a shot could catch
// it without one.
bool promoShowing() {
    return AppPromoCanvas::instance && AppPromoCanvas::instance->isAdShowing && AppPromoCanvas::frameLoaded(0);
}
// Every promoted app's picture has arrived, so that each run of the tour shows the same panel.
bool promoLoaded() {
    // An empty list counts as not loaded; otherwise the loop would have nothing to check and the
    // wait would end before the list had arrived.
    AppPromoCanvas* canvas = AppPromoCanvas::instance.get();
    if (!canvas || canvas->appPromoFrames.empty()) return false;
    for (int i = 0; i < static_cast<int>(canvas->appPromoFrames.size()); ++i)
        if (!AppPromoCanvas::frameLoaded(i)) return false;
    return true;
}
bool levelComplete() {
    return UIManager::instance && active(UIManager::instance->levelCompleteScreen);
}
bool gameOver() {
    return UIManager::instance && active(UIManager::instance->gameOverScreen);
}
// The same banner also carries the daily streak message, so its text is checked to tell an unlock
// from that.
bool bannerDown() {
    LaunchNotification* n = LaunchNotification::instance.get();
    return n && n->notificationBanner && n->notificationBanner->gameObject().activeInHierarchy() &&
           n->notificationDisText && n->notificationDisText->text.find("Consecutive Day") == std::string::npos;
}
bool alertUp() {
    LaunchNotification* n = LaunchNotification::instance.get();
    return n && n->unlockAlert && n->unlockAlert->gameObject().activeInHierarchy();
}
// True on a level's home view as well as during a run, since both have the movement controller;
// GlobalValues::gameStarted tells them apart.
bool inLevel() {
    return MovementController::instance != nullptr;
}

// One window size's walk through the game.
class SizeTour {
public:
    // Everything but the size and the promotion root is kept by reference, so the caller's
    // options, renderer and lists must outlive the tour.
    SizeTour(const TourOptions& options, Renderer& renderer, int width, int height, const std::string& promoRoot,
             nlohmann::json& screens, std::vector<std::string>& faults)
        : options_(options), renderer_(renderer), width_(width), height_(height), promoRoot_(promoRoot),
          screens_(screens), faults_(faults) {
        size_ = std::to_string(width) + "x" + std::to_string(height);
    }

    // The roster is visited before and after firstRuns(), which wins the second top, so the two
    // pictures differ. If the data folder cannot be made, nothing has been opened yet and there is
    // nothing to close.
    void run() {
        if (!makeDataFolder()) return;
        WallClock::setFixed(tourDay);
        open();
        firstStart();
        gamesScreens();
        settings();
        roster("roster");
        firstRuns();
        roster("roster-unlocked");
        lostRun();
        comeBackLater();
        bossLevel();
        levelRuns();
        // The game is closed before its data folder is removed. Only a temporary folder is
        // deleted; one given in the options stays for inspection.
        close();
        if (ownsData_) {
            std::error_code ec;
            fs::remove_all(dataDir_, ec);
        }
    }

private:
    bool makeDataFolder() {
        if (!options_.dataDir.empty()) {
            // Each size gets its own subfolder, such as "1280x720", and only that one is emptied.
            // The second call overwrites ec, so the result tested is that of creating the folder.
            dataDir_ = (fs::path(options_.dataDir) / size_).string();
            std::error_code ec;
            fs::remove_all(dataDir_, ec); // the tour starts as a new player does
            fs::create_directories(dataDir_, ec);
            return !ec || fail("cannot make the data folder " + dataDir_);
        }
        // mkdtemp() replaces the six X's in place, so after the call the pattern holds the real
        // folder name.
        std::string pattern = (fs::temp_directory_path() / "spinrush-tour-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return fail("cannot make a data folder in " + fs::temp_directory_path().string());
        dataDir_ = pattern;
        ownsData_ = true;
        return true;
    }

    // Starts the game on the data folder, as a player's launch does.
    void open() {
        renderer_.setTargetSize(width_, height_);
        HarnessOptions ho;
        ho.dataDir = dataDir_;
        ho.levelsDir = options_.levelsDir;
        ho.screenWidth = width_;
        ho.screenHeight = height_;
        ho.captureLog = false;
        game_ = std::make_unique<GameHarness>(ho);
        PlayerOptions::load();
        // Set after the harness is built and the options are loaded, so that neither step can
        // replace it. The root is empty when there is no server. The target size is repeated below
        // for the same reason.
        Settings::current().promoBaseUrl = promoRoot_;
        renderer_.setTargetSize(width_, height_);
    }

    // Quits as a player closing the window does.
    void close() {
        // A stop that gave up early may have left the autopilot installed, so it is removed here
        // whatever happened before. The engine quits while the harness still exists.
        Autopilot::uninstall();
        Engine::quit();
        game_.reset();
    }

    // Always returns false, so callers can write "condition || fail(...)" to record the fault and
    // pass on the failure in one expression.
    bool fail(const std::string& why) {
        faults_.push_back(size_ + ": tour: " + why);
        std::printf("%s\n", faults_.back().c_str());
        return false;
    }

    // Runs until `pred` holds; a fault naming `what` when it never does.
    bool reach(const std::function<bool()>& pred, float seconds, const std::string& what) {
        return game_->runUntil(pred, seconds) || fail("never reached " + what);
    }
    // Clicks once without waiting for the button, so callers first give the view time to settle.
    bool press(const char* button, const std::string& where) {
        return game_->click(button) || fail("cannot press " + std::string(button) + " on " + where);
    }
    // The result is ignored on purpose: with no promotion panel this only costs the wait and adds
    // no fault.
    void waitForPromo() { game_->runUntil(promoShowing, 5); }

    // Draws one frame and keeps it: the picture, its layout and its faults.
    void shot(const std::string& screen) {
        const std::string name = screen + "-" + size_;
        // The renderer is attached for this one step only, so the many frames played between
        // pictures are not drawn.
        Engine::addSystem(&renderer_, 1000);
        game_->step();
        Engine::removeSystem(&renderer_);
        if (!renderer_.writeScreenshot((fs::path(options_.outDir) / (name + ".png")).string()))
            fail("cannot write " + name + ".png");
        // No step is run between the picture and the capture, so both show the same moment.
        // check() must come before toJson(), because it sets the clipped marks on the elements.
        LayoutScreen layoutNow = layout::capture(name);
        for (const std::string& f : layout::check(layoutNow)) {
            std::printf("%s\n", f.c_str());
            faults_.push_back(f);
        }
        screens_.push_back(nlohmann::json::parse(layout::toJson(layoutNow)));
    }

    void firstStart() {
        if (!game_->startGame()) {
            fail("the game did not start");
            return;
        }
        if (reach([this] { return game_->hasButton(homeButtons::DAILY_CLAIM); }, 5, "the daily reward panel")) {
            game_->runSeconds(1);
            shot("first-start");
            press(homeButtons::DAILY_CLAIM, "the daily reward panel");
        }
        game_->runSeconds(2);
        // Without a server no pictures can arrive, so this wait of up to ten seconds is skipped.
        if (!promoRoot_.empty()) game_->runUntil(promoLoaded, 10);
        waitForPromo();
        game_->runSeconds(0.5f);
        shot("home");
    }

    void gamesScreens() {
        const std::pair<const char*, const char*> screens[] = {{gamesScreens::LEADERBOARD_BUTTON, "leaderboard"},
                                                               {gamesScreens::ACHIEVEMENTS_BUTTON, "crowns"}};
        for (const auto& [button, screen] : screens) {
            if (!press(button, "the home view")) continue;
            game_->runSeconds(0.5f);
            shot(screen);
            press(gamesScreens::CLOSE, screen);
            game_->runSeconds(0.5f);
        }
    }

    void settings() {
        if (!press(buttons::SETTINGS, "the home view")) return;
        game_->runSeconds(0.5f);
        shot("settings");
        if (press("Settings.BindPause", "the settings screen")) {
            game_->step(2);
            shot("settings-rebind");
            game_->pressKey("Escape"); // cancels the binding
        }
        // Pressed even if the rebinding step failed, so that the next stop starts from the home
        // view.
        press(buttons::SETTINGS_DONE, "the settings screen");
        game_->runSeconds(0.5f);
    }

    void roster(const std::string& screen) {
        if (!press(rosterButtons::ROSTER, "the home view")) return;
        if (!reach([this] { return game_->sceneName() == PLAYER_SELECTION_SCENE; }, 2, "the roster")) return;
        game_->runSeconds(1.5f);
        shot(screen);
        press(selectionButtons::BACK, "the roster");
        // The roster is a scene of its own, so going back means waiting for a level to be loaded
        // again.
        reach(inLevel, 3, "the home view from the roster");
        game_->runSeconds(1.5f);
    }

    // The first level won (pause on the way, x2 video after it), then the
    // second, which wins the second top: its banner, the interstitial, its alert.
    void firstRuns() {
        // Returns as soon as a step fails that the rest depends on, such as reaching the end of a
        // level; optional stops like the pause screen are merely skipped.
        if (!press(buttons::PLAY, "the home view")) return;
        game_->runSeconds(2.5f);
        if (press(buttons::PAUSE, "a run")) {
            game_->runSeconds(0.5f);
            waitForPromo();
            shot("pause");
            press(buttons::CONTINUE, "the pause screen");
        }
        Autopilot::install(AutopilotMode::Finish);
        if (!reach(levelComplete, 150, "the first level's end")) return;
        Autopilot::uninstall();
        game_->runSeconds(2);
        waitForPromo();
        shot("level-complete");
        if (press(buttons::LC_COLLECT_DOUBLE, "the level-complete screen") &&
            reach([] { return shown(HouseAdCards::REWARDED); }, 3, "the x2 video")) {
            game_->runSeconds(1);
            shot("x2-video");
            game_->runSeconds(8); // the countdown to the reward
            press(HouseAdCards::CLOSE, "the x2 video");
            reach([] { return !shown(HouseAdCards::REWARDED); }, 3, "the x2 video's end");
        }
        // inLevel() alone would already hold in the level just won; requiring that the game has
        // not started waits for the next level's home view.
        if (!reach([] { return inLevel() && !GlobalValues::gameStarted; }, 5, "the second level's home view")) return;
        game_->runSeconds(1.5f);

        if (!press(buttons::PLAY, "the second level's home view")) return;
        Autopilot::install(AutopilotMode::Finish);
        // The picture is taken in mid-run with the autopilot still steering, and the same run then
        // goes on to the level's end.
        if (reach(bannerDown, 150, "the unlock banner")) {
            game_->runSeconds(0.6f);
            shot("unlock-banner");
        }
        if (!reach(levelComplete, 60, "the second level's end")) return;
        Autopilot::uninstall();
        game_->runSeconds(2);
        if (!press(buttons::LC_COLLECT, "the level-complete screen")) return;
        if (reach([] { return shown(HouseAdCards::INTERSTITIAL); }, 3, "the interstitial")) {
            game_->runSeconds(0.5f);
            shot("interstitial");
            press(HouseAdCards::CLOSE, "the interstitial");
        }
        if (reach(alertUp, 5, "the unlock alert")) {
            game_->runSeconds(0.6f);
            shot("unlock-alert");
            press(notificationButtons::CLOSE, "the unlock alert");
        }
        game_->runSeconds(1);
    }

    void lostRun() {
        if (!press(buttons::PLAY, "the home view")) return;
        Autopilot::install(AutopilotMode::Crash);
        const bool lost = reach(gameOver, 150, "a game over");
        // Uninstalled before the result is looked at, so both outcomes leave the controls free.
        Autopilot::uninstall();
        if (!lost) return;
        game_->runSeconds(2);
        waitForPromo();
        shot("game-over");
        press(buttons::COLLECT, "the game-over screen");
        // Uses runUntil() rather than reach(), because an interstitial is optional here and its
        // absence is no fault.
        if (game_->runUntil([] { return shown(HouseAdCards::INTERSTITIAL); }, 3))
            press(HouseAdCards::CLOSE, "the interstitial");
        game_->runSeconds(1);
    }

    // The game closed with money in hand and opened two hours later: the
    // offline earnings, then upgrades bought until the next ones are out of reach.
    void comeBackLater() {
        // The stored money is changed between the two launches, with the preferences closed again
        // before the game reopens, so the second launch starts from this amount.
        close();
        Prefs::open((fs::path(dataDir_) / Prefs::fileName).string());
        keys::money.set(12990);
        Prefs::close();
        // 12:00 becomes 14:00 on the same date, so time has passed offline without a new day
        // starting.
        WallClock::setFixed(DateTime(tourDay.year, tourDay.month, tourDay.day, tourDay.hour + 2, 0, 0));
        open();
        if (!game_->startGame()) {
            fail("the game did not start again");
            return;
        }
        if (reach([this] { return game_->hasButton(homeButtons::OFFLINE_COLLECT); }, 5, "the offline pop-up")) {
            game_->runSeconds(1);
            shot("offline");
            press(homeButtons::OFFLINE_COLLECT, "the offline pop-up");
        }
        game_->runSeconds(1.5f);
        // Each upgrade is bought until its button is no longer available, at most 8 times, so the
        // loop ends even if the money would last. click() is used directly because a refused
        // purchase is not a fault.
        for (const char* buy : {homeButtons::BUY_SPEED, homeButtons::BUY_BOOST, homeButtons::BUY_EARNING})
            for (int i = 0; i < 8 && game_->hasButton(buy); ++i) game_->click(buy);
        game_->runSeconds(1);
        shot("upgrades");
    }

    void bossLevel() {
        // A levels folder with fewer than six levels has no such stop; it is skipped without a
        // fault.
        if (game_->levelCount() < 6) return;
        // Opens the level on its home view, where Play is pressed below.
        keys::home.set(1);
        game_->loadLevel(6);
        game_->runSeconds(1.5f);
        if (!press(buttons::PLAY, "the boss level's home view")) return;
        game_->runSeconds(1);
        shot("boss-start");
        Autopilot::install(AutopilotMode::Finish);
        // The fight is on from the first dash into the boss; the picture shows
        // it back ahead of the top, coming up for the next one.
        if (reach(
                [] { return BossFight::instance && BossFight::instance->count_Die < BossFight::instance->bossDieHits; },
                150, "the boss fight")) {
            game_->runUntil(
                [] {
                    if (!BossFight::instance || !MovementController::instance) return false;
                    // How far the boss is ahead along z: a boss at 130 and a top at 110 give 20,
                    // which is inside the window, while exactly 8 or 30 is not. If the window is
                    // never met, the picture is taken anyway once the wait ends.
                    const float ahead = BossFight::instance->transform().position().z -
                                        MovementController::instance->transform().position().z;
                    return ahead > 8 && ahead < 30;
                },
                20);
            shot("boss-fight");
        }
        const bool won = reach(levelComplete, 150, "the boss level's end");
        Autopilot::uninstall();
        if (!won) return;
        game_->runSeconds(2);
        shot("boss-complete");
    }

    // Each level, just before the piece it brings in.
    void levelRuns() {
        // The frames are counted for a top at the cards' first level: the speed
        // and boost bought above would carry it past the pieces.
        Prefs::deleteKey(keys::topSpeed.currentValue);
        Prefs::deleteKey(keys::boostPower.currentValue);
        // Bounded by both the folder and the table of 12 frame counts: 6 levels give 6 pictures,
        // 20 levels give 12.
        const int levels = std::min<int>(game_->levelCount(), static_cast<int>(std::size(levelFrames)));
        for (int n = 1; n <= levels; ++n) {
            keys::home.set(1);
            game_->loadLevel(n);
            Autopilot::install(AutopilotMode::Finish); // presses Play after a second
            // One frame short, because shot() steps the last one itself: level 1 runs 353 frames
            // here and is pictured on its 354th.
            game_->step(levelFrames[n - 1] - 1);
            // The level pictures show the run: an unlock banner that happens to
            // slide in over it (the tour's earlier runs add to the statistics)
            // has its own picture above.
            if (LaunchNotification* note = LaunchNotification::instance.get(); note && note->notificationBanner)
                note->notificationBanner->gameObject().setActive(false);
            char name[16];
            std::snprintf(name, sizeof name, "level%02d", n);
            shot(name);
            Autopilot::uninstall();
        }
    }

    const TourOptions& options_;
    Renderer& renderer_;
    int width_, height_;
    // Used in the picture names, the fault lines and the data subfolder, which keeps the sizes
    // apart.
    std::string size_;
    std::string promoRoot_;
    nlohmann::json& screens_;
    std::vector<std::string>& faults_;
    std::string dataDir_;
    // True only for a folder made by mkdtemp(), which run() must delete.
    bool ownsData_ = false;
    std::unique_ptr<GameHarness> game_;
};
} // namespace

// Reads a list such as "640x480,800x600". On failure out may already hold the sizes before the bad
// item, so callers must go by the return value.
bool parseTourSizes(const std::string& text, std::vector<std::pair<int, int>>& out) {
    out.clear();
    std::size_t at = 0;
    while (at <= text.size()) {
        // With no comma left, npos is cut down to the text's length. For "640x480,800x600" the
        // items end at 7 and 15, and at then becomes 16, past the length of 15, which ends the
        // loop. A trailing comma or an empty text yields an empty item, which is refused.
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, comma - at);
        int w = 0, h = 0;
        char x = 0;
        char rest = 0;
        // Exactly three conversions must succeed: "640" gives one, and "640x480p" gives four
        // because the last %c catches the leftover. Both sides may run from 64 to 8192 inclusive.
        if (std::sscanf(item.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w < 64 || h < 64 || w > 8192 ||
            h > 8192)
            return false;
        out.emplace_back(w, h);
        at = comma + 1;
    }
    return !out.empty();
}

// Returns the number of faults, 0 when none were found, or -1 when the output folder cannot be
// made.
int runScreenTour(const TourOptions& options, Renderer& renderer) {
    std::error_code ec;
    fs::create_directories(options.outDir, ec);
    if (ec || !fs::is_directory(options.outDir)) {
        std::printf("tour: cannot make the folder %s\n", options.outDir.c_str());
        return -1;
    }
    // Lives until the function returns, so one server serves every size. A failed start is only
    // printed; it is not counted among the faults.
    PromoServerProcess promo(options.promoServer);
    if (!options.promoServer.empty() && promo.root().empty())
        std::printf("tour: the promotion server %s did not start; no promotion panel\n", options.promoServer.c_str());
    nlohmann::json screens = nlohmann::json::array();
    std::vector<std::string> faults;
    for (const auto& [w, h] : options.sizes) SizeTour(options, renderer, w, h, promo.root(), screens, faults).run();
    // Each size leaves the clock fixed, so it is released once here after the last one.
    WallClock::setSource(nullptr);

    nlohmann::json doc;
    // The array is moved, so the summary below counts doc["screens"]; the faults are copied
    // because their number is still needed for the summary and the return value.
    doc["screens"] = std::move(screens);
    doc["faults"] = faults;
    std::ofstream((fs::path(options.outDir) / "layout.json").string()) << doc.dump(1) << "\n";
    std::printf("tour: %zu screens, %zu faults\n", doc["screens"].size(), faults.size());
    std::fflush(stdout);
    return static_cast<int>(faults.size());
}

} // namespace spin
