#pragma once
// A games service kept on this machine: the desktop player signs in as the
// account they run the game under, and scores and achievement progress go to
// games.db, an SQLite file next to the stored preferences (in memory when the
// preferences are). Answers arrive in the frame loop a tick later; sign-in
// takes a short simulated moment, like a platform's would.
//
// All of games.db's work (open, reads, writes) runs on one worker thread the
// service owns, in the order it was asked; only that thread touches the
// connection. The frame thread posts jobs and, in tick(), runs the callbacks
// of answers that are due and whose job is finished, so a frame never waits
// on the disk. The leaderboard and achievements screens are drawn by the
// game through `showScreen`.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/GamesService.h"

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

    // What is stored now, read at once (the game's own screens, tests): waits
    // for the worker to get through what was asked before, then this read.
    Leaderboard storedScores(const std::string& leaderboardId, int limit = 10);
    std::vector<GameAchievement> storedAchievements();

    // Has the worker open the file beside the current preferences unless it
    // is open or opening there already. Sign-in calls it too, but a scene
    // that calls it while it is built gives the worker the whole build.
    void prepareStore();
    // Blocks until the worker has run every job posted so far. The frame
    // loop never calls it; a test harness does, between frames, so answers
    // land on the same frame every run.
    void waitIdle();

    // Runs the answers that are due and finished (the frame loop calls it).
    void tick(float realSeconds);
    // Signs out, drops pending answers, lets the worker finish what it was
    // given and closes the file (Engine::reset).
    void reset();

private:
    struct Store;  // the open file and its statements, touched by the worker only
    struct Worker; // the thread, its queue and the Store
    struct Pending {
        float left;
        std::uint64_t job; // the worker job this answer reads; 0 for none
        std::function<void()> run;
    };
    // A score or an achievement's progress on its way to the file and back.
    // Kept in a pool: the worker's job and the answer hold only its address.
    struct Report {
        std::string id;
        std::int64_t score = 0;
        double percent = 0;
        std::function<void(bool)> done;
        bool ok = false; // written by the worker, read by the answer
        std::string error;
    };
    Report* takeReport();
    // A report from the pool with its id and answer set, or null (answered
    // with a refusal) while signed out.
    Report* startReport(const std::string& id, std::function<void(bool)>& done);
    // Queues the report's write on the worker and its answer for after it.
    void send(Report* r, bool (*write)(Store&, Report&));
    // Delivers a finished report and gives it back to the pool.
    void answer(Report* r);

    void later(float seconds, std::uint64_t job, std::function<void()> run);
    // Queues work for the worker; returns its number (jobs finish in order).
    std::uint64_t post(std::function<void(Store&)> work);
    void waitFor(std::uint64_t job);
    Worker& worker();
    // Points the worker at the file beside the current preferences when that changed.
    void useCurrentPath();
    const std::string& storePath();

    bool signedIn_ = false;
    bool signingIn_ = false;
    std::vector<std::function<void(bool)>> signInWaiters_;
    std::vector<Pending> pending_;
    std::vector<Pending> due_;
    std::vector<std::unique_ptr<Report>> reports_;
    std::vector<Report*> freeReports_;
    std::unique_ptr<Worker> worker_;    // joined by the destructor
    std::string prefsSeen_, storePath_; // games.db's path, kept per preferences path
    std::string postedPath_;            // the file the worker was last told to use
};

} // namespace spin
