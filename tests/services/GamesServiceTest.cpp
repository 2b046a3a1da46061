// Sign-in, best scores and crowns on the local games service, in real level
// scenes with a real data folder: what is refused, what is reported, what is
// kept across a restart, and what the leaderboard button does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "boss/BossFight.h"
#include "content/interface/GamesScreens.h"
#include "content/interface/LevelInterface.h"
#include "content/interface/ScreenNotice.h"
#include "core/ScoreManager.h"
#include "core/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/core/Transform.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/LocalGamesService.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Text.h"
#include "services/Achievement.h"
#include "services/LocalGCManager.h"
#include "testing/GameHarness.h"
#include "ui/UIManager.h"

using namespace spin;

namespace {

// Counts lines whose whole text equals the given one. The log's own count would not do for every
// message here: "Achievement Authentication successful" has "Authentication successful" inside it,
// so a search by part would find two lines where one is meant.
int exactLines(const LogCapture& log, std::string_view text) {
    int n = 0;
    for (const LogLine& l : log.lines()) n += l.text == text;
    return n;
}

// Asks for the active service at each call instead of keeping a reference, so a test that builds
// several harnesses in turn reads from the current one. The tests call it after loading a level.
LocalGamesService& local() {
    LocalGamesService* s = LocalGamesService::active();
    EXPECT_NE(s, nullptr);
    return *s;
}

// Score and achievement reports are refused with the same words, so one count covers both kinds.
const char* const refused = "Failed: User not authenticated!";

TEST(GamesService, SignedOutEveryReportIsRefusedAndNothingIsKeptForLater) {
    Settings::current().gamesSignIn = false;
    GameHarness game;
    ASSERT_TRUE(game.loadLevel(1));
    game.runSeconds(1);
    LocalGCManager::instance->ReportScore(120, LocalGCManager::LEADERBOARD_ID);
    // One score and one achievement have now been tried, which makes the two refusals expected
    // below.
    Achievement::instance->ReportProgress(Achievement::instance->acheivementsID[0], 100);
    EXPECT_EQ(game.log().count(refused), 2);

    // Signing in later finds nothing waiting.
    Settings::current().gamesSignIn = true;
    // The choice made above takes effect through a fresh scene, which asks for sign-in again. The
    // harness and its log stay the same, so the zero count of successes below covers the
    // signed-out part too.
    ASSERT_TRUE(game.loadLevel(1));
    game.runSeconds(1);
    EXPECT_TRUE(LocalGCManager::IsAuthenticated);
    EXPECT_TRUE(Achievement::IsAuthenticated);
    EXPECT_EQ(game.log().count("Reported score successfully"), 0);
    EXPECT_TRUE(local().storedScores(LocalGCManager::LEADERBOARD_ID).scores.empty());
    EXPECT_TRUE(local().storedAchievements().empty());
}

TEST(GamesService, ABestScoreBeforeSignInCompletesIsNeverReported) {
    GameHarness game;
    ASSERT_TRUE(game.loadLevel(1));
    game.step(1); // sign-in has been asked for and is under way
    // Setting a best score reports it by itself. A single step is too short for sign-in to finish,
    // so the 300 is refused, and nothing below sends it again.
    ScoreManager::instance->setBestScore(300);
    EXPECT_EQ(game.log().count(refused), 1);
    game.runSeconds(1);
    EXPECT_EQ(exactLines(game.log(), "Authentication successful"), 1);
    EXPECT_EQ(exactLines(game.log(), "Achievement Authentication successful"), 1);
    EXPECT_TRUE(game.log().contains("LeaderboardId : " + Settings::current().leaderboardId));
    // Sign-in is complete by now, so an empty board shows that the refused 300 was dropped and not
    // held back until it could be sent.
    EXPECT_EQ(game.log().count("Reported score successfully"), 0);
    EXPECT_TRUE(local().storedScores(Settings::current().leaderboardId).scores.empty());

    // 400 beats the 300 already kept as best, so it makes a report of its own. The board must then
    // hold one score, not two.
    ScoreManager::instance->setBestScore(400);
    game.step(2);
    EXPECT_EQ(game.log().count("Reported score successfully"), 1);
    const Leaderboard board = local().storedScores(Settings::current().leaderboardId);
    ASSERT_EQ(board.scores.size(), 1u);
    EXPECT_EQ(board.scores[0].value, 400);
}

TEST(GamesService, WinningACrownReportsFullProgressOnceSignedIn) {
    GameHarness game;
    // The scene and loop that number the level 6, a boss level.
    const int scene = (6 - 1) % game.levelCount() + 1;
    // Scene and level 6 differ by a whole number of loops, so the division is exact. With 4
    // levels, for example, the scene is 5 % 4 + 1 = 2 and the loop (6 - 2) / 4 = 1; with 6 or
    // more, the scene is 6 and the loop 0. The loop is set before the load so the scene opens as
    // level 6.
    keys::loopCount.set((6 - scene) / game.levelCount());
    ASSERT_TRUE(game.loadLevel(scene));
    game.runSeconds(1);
    ASSERT_TRUE(Achievement::IsAuthenticated);
    // The flag stands in for the fight: the test raises it and calls the level-complete step
    // itself, so no boss has to be played through.
    BossFight::bossDiedFlag = true; // the boss was beaten
    game.step(1);
    UIManager::instance->LevelCompleteUI();
    game.step(2);
    // An achievement logs the same success line as a score, so this one line belongs to the crown,
    // as the stored list then confirms.
    EXPECT_EQ(game.log().count("Reported score successfully"), 1);
    const std::vector<GameAchievement> stored = local().storedAchievements();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].id, Settings::current().achievementPrefix + "1");
    EXPECT_DOUBLE_EQ(stored[0].percentCompleted, 100);
    EXPECT_TRUE(stored[0].completed);
}

TEST(GamesService, TheLeaderboardButtonLogsAndOpensTheBoardOnlyWhenSignedIn) {
    // Each pass builds its own harness, so the log counts start from nothing and the signed-out
    // pass leaves no lines for the signed-in one.
    for (const bool signIn : {false, true}) {
        SCOPED_TRACE(signIn ? "signed in" : "signed out");
        Settings::current().gamesSignIn = signIn;
        GameHarness game;
        ASSERT_TRUE(game.loadLevel(1));
        game.runSeconds(1);
        if (signIn) {
            // The score goes in before the button is clicked, so the board has a first row to show
            // when it opens.
            LocalGCManager::instance->ReportScore(250, LocalGCManager::LEADERBOARD_ID);
            game.step(2);
        }
        ASSERT_TRUE(game.click(gamesScreens::LEADERBOARD_BUTTON));
        // The click is logged in both passes; whether the screen appears is what tells them apart.
        EXPECT_EQ(exactLines(game.log(), "Show"), 1);
        EXPECT_EQ(game.find(gamesScreens::SCREEN) != nullptr, signIn);
        if (!signIn) continue;
        GameObject* row = game.find("Row0");
        ASSERT_NE(row, nullptr);
        Transform* right = row->transform().find("Right");
        ASSERT_NE(right, nullptr);
        EXPECT_EQ(right->gameObject().getComponent<Text>()->text, "$250") << "the board lists the reported score";
        ASSERT_TRUE(game.click(gamesScreens::CLOSE));
        game.step(1);
        EXPECT_EQ(game.find(gamesScreens::SCREEN), nullptr);
    }
}

// Esc is a way out of both lists, as their CLOSE button is; the home view
// under them stays as it was (no pause, no settings).
TEST(GamesService, EscapeClosesTheBestAndCrownsScreens) {
    Settings::current().gamesSignIn = true;
    GameHarness game;
    ASSERT_TRUE(game.loadLevel(1));
    game.runSeconds(1);
    // Both lists open under the same screen name, so one check serves for both. The first must be
    // gone before the second pass, or its leftover would pass for the second.
    for (const char* button : {gamesScreens::LEADERBOARD_BUTTON, gamesScreens::ACHIEVEMENTS_BUTTON}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(game.click(button));
        ASSERT_NE(game.find(gamesScreens::SCREEN), nullptr);
        game.pressKey("Escape");
        game.step(1);
        EXPECT_EQ(game.find(gamesScreens::SCREEN), nullptr);
        EXPECT_TRUE(UIManager::instance->mainScreenCanvas->activeSelf());
        EXPECT_FALSE(UIManager::instance->pauseScreen->activeSelf());
    }
}

// With no program to open pages (a desktop without xdg-open), RATE says so
// on screen instead of doing nothing.
TEST(GamesService, RateWithNoOpenerSaysSoOnScreen) {
    GameHarness game;
    ASSERT_TRUE(game.loadLevel(1));
    game.runSeconds(1);
    // The program name is shared by the whole process, so the last line of the test puts the usual
    // one back for tests that run later.
    UrlOpener::setProgram("/nonexistent/xdg-open");
    EXPECT_EQ(ScreenNotice::shown(), "");
    ASSERT_TRUE(game.click(gamesScreens::RATE_BUTTON));
    EXPECT_EQ(ScreenNotice::shown(), ScreenNotice::NO_OPENER);
    EXPECT_EQ(game.log().count("no program /nonexistent/xdg-open"), 1);
    // The extra tenth of a second carries the clock past the end of the notice's time instead of
    // stopping right on it.
    game.runSeconds(ScreenNotice::SHOW_SECONDS + 0.1f);
    EXPECT_EQ(ScreenNotice::shown(), "") << "the line goes after a moment";
    UrlOpener::setProgram("xdg-open");
}

TEST(GamesService, ScoresAndCrownsSurviveARestart) {
    const std::string dir = testing::TempDir() + "/spinrush-games-restart";
    // A folder left by an earlier run could hold scores and crowns already, and the counts of
    // exactly one after the restart would then fail.
    std::filesystem::remove_all(dir);
    HarnessOptions options;
    options.dataDir = dir;
    {
        // The inner block ends the first harness before the second opens the same folder, which is
        // what makes this a restart.
        GameHarness game(options);
        ASSERT_TRUE(game.loadLevel(1));
        game.runSeconds(1);
        LocalGCManager::instance->ReportScore(900, LocalGCManager::LEADERBOARD_ID);
        // Index 2 is the third crown, whose id ends in "3"; the second run looks for that ending
        // in its log.
        Achievement::instance->ReportProgress(Achievement::instance->acheivementsID[2], 100);
        game.step(2);
        EXPECT_EQ(game.log().count("Reported score successfully"), 2);
    }
    EXPECT_TRUE(std::filesystem::exists(dir + "/games.db"));
    {
        GameHarness game(options);
        ASSERT_TRUE(game.loadLevel(1));
        game.runSeconds(1);
        EXPECT_EQ(exactLines(game.log(), "Received 1 scores"), 1);
        ASSERT_EQ(LocalGCManager::instance->m_Leaderboard.scores.size(), 1u);
        EXPECT_EQ(LocalGCManager::instance->m_Leaderboard.scores[0].value, 900);
        // Every crown asks for the stored achievements itself, so the single stored one is
        // announced as many times as there are crowns.
        EXPECT_EQ(exactLines(game.log(), "Got 1 achievement instances"), UIManager::CROWN_COUNT)
            << "one answer per crown";
        EXPECT_TRUE(game.log().contains("\t" + Settings::current().achievementPrefix + "3 100 true "));
    }
    std::filesystem::remove_all(dir);
}

} // namespace

namespace {

// The scene starts opening games.db beside the saved data while it is built;
// saved data moved to another folder before the first report takes the file
// there, and the one opened ahead is left alone.
TEST(GamesService, AFileOpenedAheadForAFolderLeftBehindIsNeverWritten) {
    const std::string first = testing::TempDir() + "/spinrush-games-first";
    const std::string second = testing::TempDir() + "/spinrush-games-second";
    for (const std::string& d : {first, second}) {
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
    }
    HarnessOptions options;
    options.dataDir = first;
    {
        GameHarness game(options);
        ASSERT_TRUE(game.loadLevel(1));
        // The move comes after the scene is built and before the first report, the only moment
        // when the file opened ahead belongs to the wrong folder.
        Prefs::close();
        Prefs::open(second + "/" + Prefs::fileName);
        game.runSeconds(1);
        LocalGCManager::instance->ReportScore(700, LocalGCManager::LEADERBOARD_ID);
        game.step(2);
        EXPECT_EQ(game.log().count("Reported score successfully"), 1);
        EXPECT_EQ(local().storedScores(LocalGCManager::LEADERBOARD_ID).scores.size(), 1u);
        // Stored scores are read from the folder the saved data is in at that time. Going back to
        // the first folder therefore looks into its own file, where the 700 must not appear.
        Prefs::close();
        Prefs::open(first + "/" + Prefs::fileName);
        EXPECT_TRUE(local().storedScores(LocalGCManager::LEADERBOARD_ID).scores.empty());
    }
    for (const std::string& d : {first, second}) std::filesystem::remove_all(d);
}

TEST(GamesService, AnUnusableScoreFileFailsTheReportsWithOneLineAndPlayGoesOn) {
    const std::string dir = testing::TempDir() + "/spinrush-games-broken";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/games.db") << std::string(4096, 'x'); // not a database
    HarnessOptions options;
    options.dataDir = dir;
    {
        GameHarness game(options);
        ASSERT_TRUE(game.loadLevel(1));
        game.runSeconds(1);
        // Sign-in does not depend on the score file, so the reports below get past the refusal and
        // fail at the storing.
        ASSERT_TRUE(LocalGCManager::IsAuthenticated);
        // Two reports are needed to tell the two messages apart: each report has its own failure
        // line, while the file is named only once.
        LocalGCManager::instance->ReportScore(50, LocalGCManager::LEADERBOARD_ID);
        game.step(2);
        LocalGCManager::instance->ReportScore(60, LocalGCManager::LEADERBOARD_ID);
        game.step(2);
        EXPECT_EQ(game.log().count("Failed to report score"), 2);
        EXPECT_EQ(game.log().count("games.db"), 1) << "the file's trouble is said once";
        EXPECT_TRUE(game.click(buttons::PLAY));
    }
    std::filesystem::remove_all(dir);
}

} // namespace

// A burst of reports larger than the service's ready room (its pool of reports
// and its worker's queue both grow): every one is stored, each answer comes
// once and in the order asked, and a report made from an answer goes through too.
TEST(GamesService, ABurstOfReportsIsStoredAndAnsweredInOrder) {
    GameHarness game;
    ASSERT_TRUE(game.loadLevel(1));
    game.runSeconds(1);
    ASSERT_TRUE(LocalGCManager::IsAuthenticated);
    const std::string board = "burst";
    // Holds the number of each report as its answer arrives. A failure is written as -1 - i, so
    // even report 0 has a distinct mark: -1 for a failure, 0 for a success.
    std::vector<int> answered;
    for (int i = 0; i < 150; ++i)
        local().reportScore(1000 + i, board, [&answered, i](bool ok) { answered.push_back(ok ? i : -1 - i); });
    // Report 150 sends report 151 from inside its own answer, so the service has to accept a new
    // report while it is still handing out answers.
    local().reportScore(5, board, [&](bool ok) {
        answered.push_back(ok ? 150 : -151);
        local().reportScore(7, board, [&answered](bool again) { answered.push_back(again ? 151 : -152); });
    });
    game.step(3);
    ASSERT_EQ(answered.size(), 152u);
    // Position and number agree only if every report succeeded, once and in order; a failed report
    // 3 would leave -4 at position 3.
    for (int i = 0; i < 152; ++i) EXPECT_EQ(answered[static_cast<std::size_t>(i)], i);
    // The limit of 200 leaves room for all 152 scores. They come highest first: 1000 + 149 = 1149
    // leads, and the 5 ends up behind the 7 sent after it.
    const Leaderboard stored = local().storedScores(board, 200);
    ASSERT_EQ(stored.scores.size(), 152u);
    EXPECT_EQ(stored.scores.front().value, 1149);
    EXPECT_EQ(stored.scores.back().value, 5);
}
