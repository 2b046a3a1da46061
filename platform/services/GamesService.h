#pragma once
// The games service: sign-in of the local player, one or more leaderboards
// and the player's achievements, and the platform's own screens for them.
// Every answer arrives through its callback in the frame loop, never at once.
//
// This build installs LocalGamesService, which keeps everything in the data
// folder. A phone build derives from this class to forward to the platform's
// games library and installs it with GamesService::install() in app/main.cpp.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace spin {

struct GamesPlayer {
    std::string userName;
    std::string id;
    bool underage = false;
};

struct LeaderboardScore {
    int rank = 0; // 1 for the best
    std::int64_t value = 0;
    std::string userName;
    std::string date; // when it was reported, "YYYY-MM-DD HH:MM:SS" UTC
};

// A leaderboard as the service hands it out: its identifier and the scores last loaded.
struct Leaderboard {
    std::string id;
    std::vector<LeaderboardScore> scores;
};

// One achievement of the player: progress in percent, and when it was last reported.
struct GameAchievement {
    std::string id;
    double percentCompleted = 0;
    bool completed = false;
    std::string lastReportedDate;
};

class GamesService {
public:
    virtual ~GamesService() = default;

    // Signs in the local player; `done(true)` once signed in.
    virtual void authenticate(std::function<void(bool)> done) = 0;
    virtual bool authenticated() const = 0;
    virtual GamesPlayer localPlayer() const = 0;

    // Loads the best scores of `board.id` into the board, then calls `done` with it.
    virtual void loadScores(const std::string& leaderboardId, std::function<void(const Leaderboard&)> done) = 0;
    virtual void reportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) = 0;
    // Every achievement the player has progress in.
    virtual void loadAchievements(std::function<void(const std::vector<GameAchievement>&)> done) = 0;
    virtual void reportProgress(const std::string& id, double percent, std::function<void(bool)> done) = 0;

    // The platform's leaderboard and achievements screens.
    virtual void showLeaderboardUI(const std::string& leaderboardId) = 0;
    virtual void showAchievementsUI() = 0;

    // The service of this process (the local one unless another was installed).
    static GamesService& current();
    // Replaces the service; null puts the local one back.
    static void install(std::unique_ptr<GamesService> service);
};

} // namespace spin
