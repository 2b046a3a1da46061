#include "platform/services/LocalGamesService.h"

#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"

namespace spin {
namespace {

LocalGamesService* activeLocal = nullptr;

class LocalGamesSystem : public System {
public:
    void afterUpdate() override {
        if (activeLocal) activeLocal->tick(Time::unscaledDeltaTime);
    }
};

std::string nowUtc() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// The folder of the preferences file, or "" while they live in memory.
std::string storePath() {
    const std::string& prefs = Prefs::path();
    if (prefs.empty()) return ":memory:";
    return (std::filesystem::path(prefs).parent_path() / "games.db").string();
}

// A statement for one use: one of the file's kept statements, reset after
// the use, or (when that one could not be prepared) one prepared here and
// finalized after it.
class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* kept, const char* sql) : stmt_(kept), kept_(kept != nullptr) {
        if (!kept_) sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() {
        if (!kept_) {
            sqlite3_finalize(stmt_);
            return;
        }
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }
    void bind(int i, const std::string& s) { sqlite3_bind_text(stmt_, i, s.c_str(), -1, SQLITE_TRANSIENT); }
    void bind(int i, std::int64_t v) { sqlite3_bind_int64(stmt_, i, v); }
    void bind(int i, double v) { sqlite3_bind_double(stmt_, i, v); }
    std::string text(int col) const {
        const unsigned char* t = sqlite3_column_text(stmt_, col);
        return t ? reinterpret_cast<const char*>(t) : "";
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool kept_ = false;
};

const char* const insertScoreSql = "INSERT INTO scores(leaderboard, value, player, reported) VALUES(?1, ?2, ?3, ?4)";
// Progress never goes back: a smaller report keeps the stored percentage.
const char* const upsertProgressSql = "INSERT INTO achievements(id, percent, reported) VALUES(?1, min(max(?2, 0), 100), ?3) "
                                      "ON CONFLICT(id) DO UPDATE SET percent = max(percent, excluded.percent), "
                                      "reported = excluded.reported";
const char* const selectScoresSql = "SELECT value, player, reported FROM scores WHERE leaderboard = ?1 "
                                    "ORDER BY value DESC, reported ASC LIMIT ?2";
const char* const selectAchievementsSql = "SELECT id, percent, reported FROM achievements ORDER BY id";



} // namespace

LocalGamesService::LocalGamesService() {
    static LocalGamesSystem system;
    static bool installed = false; // systems outlive Engine::reset, so this does too
    if (!installed) {
        installed = true;
        Engine::addSystem(&system, 50);
        Statics::registerReset([] {
            if (activeLocal) activeLocal->reset();
        });
    }
    activeLocal = this;
}

LocalGamesService::~LocalGamesService() {
    reset();
    if (activeLocal == this) activeLocal = nullptr;
}

LocalGamesService* LocalGamesService::active() { return activeLocal; }

GamesPlayer LocalGamesService::localPlayer() const {
    GamesPlayer p;
    const char* user = std::getenv("USER");
    p.userName = user && *user ? user : "Player";
    p.id = "local:" + p.userName;
    p.underage = false;
    return p;
}

void LocalGamesService::authenticate(std::function<void(bool)> done) {
    if (signedIn_) {
        later(0, [done] {
            if (done) done(true);
        });
        return;
    }
    signInWaiters_.push_back(std::move(done));
    if (signingIn_) return;
    signingIn_ = true;
    prepareStore();
    later(signInSeconds, [this] {
        signingIn_ = false;
        signedIn_ = true;
        std::vector<std::function<void(bool)>> waiters;
        waiters.swap(signInWaiters_);
        for (auto& w : waiters)
            if (w) w(true);
    });
}

void LocalGamesService::loadScores(const std::string& leaderboardId, std::function<void(const Leaderboard&)> done) {
    later(0, [this, leaderboardId, done] {
        const Leaderboard board = storedScores(leaderboardId);
        if (done) done(board);
    });
}

void LocalGamesService::reportScore(std::int64_t score, const std::string& leaderboardId,
                                    std::function<void(bool)> done) {
    later(0, [this, score, leaderboardId, done] {
        bool ok = signedIn_ && openStore();
        if (ok) {
            Statement st(db_.get(), queries_.insertScore.get(), insertScoreSql);
            ok = static_cast<bool>(st);
            if (ok) {
                st.bind(1, leaderboardId);
                st.bind(2, static_cast<std::int64_t>(score));
                st.bind(3, localPlayer().userName);
                st.bind(4, nowUtc());
                ok = sqlite3_step(st.get()) == SQLITE_DONE;
            }
            if (!ok) Log::error(std::string("games.db: cannot store the score: ") + sqlite3_errmsg(db_.get()));
        }
        if (done) done(ok);
    });
}

void LocalGamesService::loadAchievements(std::function<void(const std::vector<GameAchievement>&)> done) {
    later(0, [this, done] {
        const std::vector<GameAchievement> list = signedIn_ ? storedAchievements() : std::vector<GameAchievement>{};
        if (done) done(list);
    });
}

void LocalGamesService::reportProgress(const std::string& id, double percent, std::function<void(bool)> done) {
    later(0, [this, id, percent, done] {
        bool ok = signedIn_ && openStore();
        if (ok) {
            Statement st(db_.get(), queries_.upsertProgress.get(), upsertProgressSql);
            ok = static_cast<bool>(st);
            if (ok) {
                st.bind(1, id);
                st.bind(2, percent);
                st.bind(3, nowUtc());
                ok = sqlite3_step(st.get()) == SQLITE_DONE;
            }
            if (!ok) Log::error(std::string("games.db: cannot store the achievement: ") + sqlite3_errmsg(db_.get()));
        }
        if (done) done(ok);
    });
}

void LocalGamesService::showLeaderboardUI(const std::string& leaderboardId) {
    if (showScreen)
        showScreen(GamesScreen::Leaderboard, leaderboardId);
    else
        Log::info("Leaderboard screen is not available");
}

void LocalGamesService::showAchievementsUI() {
    if (showScreen)
        showScreen(GamesScreen::Achievements, {});
    else
        Log::info("Achievements screen is not available");
}

Leaderboard LocalGamesService::storedScores(const std::string& leaderboardId, int limit) {
    Leaderboard board;
    board.id = leaderboardId;
    if (!openStore()) return board;
    Statement st(db_.get(), queries_.selectScores.get(), selectScoresSql);
    if (!st) return board;
    st.bind(1, leaderboardId);
    st.bind(2, static_cast<std::int64_t>(limit));
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        LeaderboardScore s;
        s.rank = static_cast<int>(board.scores.size()) + 1;
        s.value = sqlite3_column_int64(st.get(), 0);
        s.userName = st.text(1);
        s.date = st.text(2);
        board.scores.push_back(std::move(s));
    }
    return board;
}

std::vector<GameAchievement> LocalGamesService::storedAchievements() {
    std::vector<GameAchievement> out;
    if (!openStore()) return out;
    Statement st(db_.get(), queries_.selectAchievements.get(), selectAchievementsSql);
    if (!st) return out;
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        GameAchievement a;
        a.id = st.text(0);
        a.percentCompleted = sqlite3_column_double(st.get(), 1);
        a.completed = a.percentCompleted >= 100;
        a.lastReportedDate = st.text(2);
        out.push_back(std::move(a));
    }
    return out;
}

void LocalGamesService::later(float seconds, std::function<void()> run) {
    pending_.push_back({seconds, std::move(run)});
}

void LocalGamesService::tick(float realSeconds) {
    if (pending_.empty()) return;
    // Answers queued by an answer wait for the next tick.
    for (auto it = pending_.begin(); it != pending_.end();) {
        it->left -= realSeconds;
        if (it->left <= 0) {
            due_.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due_) p.run();
    due_.clear();
}

LocalGamesService::Query LocalGamesService::prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    return Query(stmt);
}

LocalGamesService::Opened LocalGamesService::openAt(const std::string& path) {
    Opened out;
    sqlite3* opened = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    out.db.reset(opened); // a failed open still hands back a handle to close
    if (rc != SQLITE_OK) {
        out.error = "games.db: cannot open " + path + ": " + (opened ? sqlite3_errmsg(opened) : "out of memory");
        out.db.reset();
        return out;
    }
    sqlite3_busy_timeout(opened, 200);
    const char* schema = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                         "CREATE TABLE IF NOT EXISTS scores(leaderboard TEXT NOT NULL, value INTEGER NOT NULL,"
                         " player TEXT NOT NULL, reported TEXT NOT NULL);"
                         "CREATE TABLE IF NOT EXISTS achievements(id TEXT PRIMARY KEY, percent REAL NOT NULL,"
                         " reported TEXT NOT NULL);";
    char* err = nullptr;
    if (sqlite3_exec(opened, schema, nullptr, nullptr, &err) != SQLITE_OK) {
        out.error = "games.db: " + path + " is not usable: " + (err ? err : "unknown error");
        sqlite3_free(err);
        out.db.reset();
        return out;
    }
    out.queries = {prepare(opened, insertScoreSql), prepare(opened, upsertProgressSql), prepare(opened, selectScoresSql),
                   prepare(opened, selectAchievementsSql)};
    // One read here too: the first one maps and reads the file's pages,
    // which should not fall to the frame that first asks.
    if (sqlite3_stmt* read = out.queries.selectAchievements.get()) {
        while (sqlite3_step(read) == SQLITE_ROW) {
        }
        sqlite3_reset(read);
    }
    return out;
}

void LocalGamesService::prepareStore() {
    const std::string path = storePath();
    if (path == dbPath_ || opening_.valid()) return;
    openingPath_ = path;
    try {
        opening_ = std::async(std::launch::async, openAt, path);
    } catch (const std::system_error&) {
        opening_ = {}; // no thread: openStore() opens it in place
    }
}

bool LocalGamesService::openStore() {
    const std::string path = storePath();
    if (opening_.valid()) {
        Opened opened = opening_.get();
        if (openingPath_ == path) {
            queries_ = {};
            db_ = std::move(opened.db);
            queries_ = std::move(opened.queries);
            dbPath_ = path;
            if (!opened.error.empty()) Log::error(opened.error);
            return db_ != nullptr;
        }
    }
    if (path == dbPath_) return db_ != nullptr; // a file that failed is not tried again (or logged) until reset
    queries_ = {};
    db_.reset();
    dbPath_ = path;
    Opened opened = openAt(path);
    db_ = std::move(opened.db);
    queries_ = std::move(opened.queries);
    if (!opened.error.empty()) Log::error(opened.error);
    return db_ != nullptr;
}

void LocalGamesService::CloseDb::operator()(sqlite3* db) const { sqlite3_close(db); }
void LocalGamesService::FinalizeQuery::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

void LocalGamesService::reset() {
    signedIn_ = signingIn_ = false;
    signInWaiters_.clear();
    pending_.clear();
    showScreen = nullptr;
    if (opening_.valid()) opening_.get(); // waits for the worker's open, then closes it
    queries_ = {};
    db_.reset();
    dbPath_.clear();
}

} // namespace spin
