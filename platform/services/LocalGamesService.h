#pragma once
// A games service kept on this machine: the desktop player signs in as the
// account they run the game under, and scores and achievement progress go to
// games.db, an SQLite file next to the stored preferences (in memory when the
// preferences are). Answers arrive in the frame loop a tick later; sign-in
// takes a short simulated moment, like a platform's would. The file is
// opened (created with its tables on first use, a few disk syncs) on a worker
// thread, so the frame that first reads or stores does not wait on the disk;
// that frame only takes the opened handle. The leaderboard
// and achievements screens are drawn by the game through `showScreen`.
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/GamesService.h"

struct sqlite3;
struct sqlite3_stmt;

namespace spin {

enum class GamesScreen { Leaderboard, Achievements };

class LocalGamesService : public GamesService {
public:
    LocalGamesService();
    ~LocalGamesService() override;
    LocalGamesService(const LocalGamesService&) = delete;
    LocalGamesService& operator=(const LocalGamesService&) = delete;

    void authenticate(std::function<void(bool)> done) override;
    bool authenticated() const override { return signedIn_; }
    GamesPlayer localPlayer() const override;

    void loadScores(const std::string& leaderboardId, std::function<void(const Leaderboard&)> done) override;
    void reportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) override;
    void loadAchievements(std::function<void(const std::vector<GameAchievement>&)> done) override;
    void reportProgress(const std::string& id, double percent, std::function<void(bool)> done) override;

    void showLeaderboardUI(const std::string& leaderboardId) override;
    void showAchievementsUI() override;

    // The local service when it is the current one, else null.
    static LocalGamesService* active();

    // Draws a screen; set by the game. Without it the screens only log.
    std::function<void(GamesScreen, const std::string& leaderboardId)> showScreen;
    float signInSeconds = 0.5f;

    // What is stored now, read at once (the game's own screens, tests).
    Leaderboard storedScores(const std::string& leaderboardId, int limit = 10);
    std::vector<GameAchievement> storedAchievements();

    // Starts opening the file on a worker unless it is open or opening; the
    // first read or store takes the handle. Sign-in calls it too, but a scene
    // that calls it while it is built gives the worker the whole build.
    void prepareStore();

    // Runs the answers that are due (the frame loop calls it).
    void tick(float realSeconds);
    // Signs out, drops pending answers and closes the file (Engine::reset).
    void reset();

private:
    struct Pending {
        float left;
        std::function<void()> run;
    };
    struct FinalizeQuery {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using Query = std::unique_ptr<sqlite3_stmt, FinalizeQuery>;
    struct CloseDb {
        void operator()(sqlite3* db) const;
    };
    using Db = std::unique_ptr<sqlite3, CloseDb>;
    // The statements the service runs, prepared with the file (null: prepared at each use).
    struct Queries {
        Query insertScore, upsertProgress, selectScores, selectAchievements;
    };
    struct Opened {
        Db db;
        Queries queries; // finalized before the file closes
        std::string error; // logged by the main thread
    };
    static Opened openAt(const std::string& path);
    static Query prepare(sqlite3* db, const char* sql);

    void later(float seconds, std::function<void()> run);
    bool openStore();

    bool signedIn_ = false;
    bool signingIn_ = false;
    std::vector<std::function<void(bool)>> signInWaiters_;
    std::vector<Pending> pending_;
    std::vector<Pending> due_;
    Db db_; // closed by reset() and the destructor
    Queries queries_; // declared after db_: finalized first
    std::string dbPath_;
    std::future<Opened> opening_; // the worker's open, taken by openStore()
    std::string openingPath_;
};

} // namespace spin
