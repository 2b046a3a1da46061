/*
 * Keeps scores and achievements in a SQLite file and answers requests from the frame loop. A
 * request posts a job to the Worker, whose single thread owns the Store and its database, and
 * queues an answer in pending_ under that job's number. tick() runs the answer once its delay is
 * over and the worker's finished count has reached the number, so callbacks run on the ticking
 * thread while the SQL runs on the worker. useCurrentPath() has to post the file's path ahead of
 * the jobs that need it. The stored... calls and reset() block until their own job is done.
 */
#include "platform/services/LocalGamesService.h"

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/core/BackgroundThread.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/prefs/Prefs.h"

namespace spin {
namespace {

// The service constructed last, or null once it is gone; the system and the reset hook below reach
// the service only through this.
LocalGamesService* activeLocal = nullptr;

// Uses unscaled time, so sign-in and answers still arrive while the game's time is stopped.
class LocalGamesSystem : public System {
public:
    void afterUpdate() override {
        if (activeLocal) activeLocal->tick(Time::unscaledDeltaTime);
    }
};

// Runs on the store's worker thread, so it takes the system's reading of the clock.
std::string nowUtc() {
    return DateTime::fromSeconds(WallClock::systemRead().utc).toText();
}

std::string playerName() {
    const char* user = std::getenv("USER");
    // An unset or empty USER gives "Player", so neither the stored rows nor the local player has
    // an empty name.
    return user && *user ? user : "Player";
}

struct FinalizeQuery {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Query = std::unique_ptr<sqlite3_stmt, FinalizeQuery>;
struct CloseDb {
    // sqlite3_close refuses to close a connection that still has unfinalized statements, so every
    // Query has to go before its Db.
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;

Query prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    // On failure stmt stays null and the Query is empty; Statement then prepares the SQL again at
    // the time of use.
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    return Query(stmt);
}

// A statement for one use: one of the file's kept statements, reset after
// the use, or (when that one could not be prepared) one prepared here and
// finalized after it.
class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* kept, const char* sql) : stmt_(kept), kept_(kept != nullptr) {
        // This can fail as well and leave stmt_ null, so callers test the Statement before they
        // bind or step.
        if (!kept_) sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() {
        if (!kept_) {
            sqlite3_finalize(stmt_);
            return;
        }
        // The reset ends the execution, so a SELECT stops holding its read lock, and the next user
        // starts from the first row. Clearing the bindings releases the copied texts.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, which lets callers pass
    // temporaries such as playerName().
    void bind(int i, const std::string& s) { sqlite3_bind_text(stmt_, i, s.c_str(), -1, SQLITE_TRANSIENT); }
    void bind(int i, std::int64_t v) { sqlite3_bind_int64(stmt_, i, v); }
    void bind(int i, double v) { sqlite3_bind_double(stmt_, i, v); }
    std::string text(int col) const {
        const unsigned char* t = sqlite3_column_text(stmt_, col);
        // SQLite returns null for a NULL column, and a std::string must not be built from a null
        // pointer.
        return t ? reinterpret_cast<const char*>(t) : "";
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool kept_ = false;
};

const char* const insertScoreSql = "INSERT INTO scores(leaderboard, value, player, reported) VALUES(?1, ?2, ?3, ?4)";
// Progress never goes back: a smaller report keeps the stored percentage.
const char* const upsertProgressSql =
    "INSERT INTO achievements(id, percent, reported) VALUES(?1, min(max(?2, 0), 100), ?3) "
    "ON CONFLICT(id) DO UPDATE SET percent = max(percent, excluded.percent), "
    "reported = excluded.reported";
// Of two equal values the one reported first ranks higher. The dates are text, but run from year
// down to second, so they sort by time.
const char* const selectScoresSql = "SELECT value, player, reported FROM scores WHERE leaderboard = ?1 "
                                    "ORDER BY value DESC, reported ASC LIMIT ?2";
const char* const selectAchievementsSql = "SELECT id, percent, reported FROM achievements ORDER BY id";

template <typename T>
struct Read {
    T value;
    std::string error;
};

} // namespace

// games.db as the worker holds it. A file that failed to open is not tried
// again (or its trouble logged again) until the path changes or reset.
struct LocalGamesService::Store {
    Db db;
    Query insertScore, upsertProgress, selectScores, selectAchievements; // finalized before db closes
    std::string path;
    std::string unreported; // the open's error, handed to the next job that needs the file

    ~Store() { close(); }

    void close() {
        // All four statements are finalized before the database, which could not be closed
        // otherwise. Clearing the path makes the next use() open the file again, even the same
        // one.
        insertScore.reset();
        upsertProgress.reset();
        selectScores.reset();
        selectAchievements.reset();
        db.reset();
        path.clear();
        unreported.clear();
    }

    void use(const std::string& where) {
        // The path is remembered even when opening failed, so later calls with it return here and
        // do not try again.
        if (where == path) return;
        close();
        path = where;
        std::string error = open();
        if (!error.empty()) {
            db.reset();
            unreported = std::move(error);
        }
    }

    // The file is usable; when it is not, `error` gets the open's line the first time.
    bool ready(std::string& error) {
        // Only the first job after a failed open gets the error text. Later jobs still fail, but
        // with an empty error, so the log shows the trouble once.
        if (!unreported.empty()) error = std::move(unreported);
        unreported.clear();
        return db != nullptr;
    }

    bool addScore(const std::string& leaderboardId, std::int64_t score, std::string& error) {
        if (!ready(error)) return false;
        Statement st(db.get(), insertScore.get(), insertScoreSql);
        bool ok = static_cast<bool>(st);
        if (ok) {
            st.bind(1, leaderboardId);
            st.bind(2, score);
            st.bind(3, playerName());
            st.bind(4, nowUtc());
            ok = sqlite3_step(st.get()) == SQLITE_DONE;
        }
        // Read straight after the failure, while the connection still holds the message of this
        // statement.
        if (!ok) error = std::string("games.db: cannot store the score: ") + sqlite3_errmsg(db.get());
        return ok;
    }

    // The SQL clamps the percentage and keeps the larger one: with 60 stored, a report of 40
    // leaves 60 and one of 130 stores 100. The report date is replaced in either case.
    bool addProgress(const std::string& id, double percent, std::string& error) {
        if (!ready(error)) return false;
        Statement st(db.get(), upsertProgress.get(), upsertProgressSql);
        bool ok = static_cast<bool>(st);
        if (ok) {
            st.bind(1, id);
            st.bind(2, percent);
            st.bind(3, nowUtc());
            ok = sqlite3_step(st.get()) == SQLITE_DONE;
        }
        if (!ok) error = std::string("games.db: cannot store the achievement: ") + sqlite3_errmsg(db.get());
        return ok;
    }

    Leaderboard scores(const std::string& leaderboardId, int limit, std::string& error) {
        Leaderboard board;
        board.id = leaderboardId;
        if (!ready(error)) return board;
        Statement st(db.get(), selectScores.get(), selectScoresSql);
        if (!st) return board;
        st.bind(1, leaderboardId);
        st.bind(2, static_cast<std::int64_t>(limit));
        while (sqlite3_step(st.get()) == SQLITE_ROW) {
            LeaderboardScore s;
            // Ranks follow the row order from 1, so equal values still get different ranks.
            s.rank = static_cast<int>(board.scores.size()) + 1;
            s.value = sqlite3_column_int64(st.get(), 0);
            s.userName = st.text(1);
            s.date = st.text(2);
            board.scores.push_back(std::move(s));
        }
        return board;
    }

    std::vector<GameAchievement> achievements(std::string& error) {
        std::vector<GameAchievement> out;
        if (!ready(error)) return out;
        Statement st(db.get(), selectAchievements.get(), selectAchievementsSql);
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

private:
    // Opens (creating the tables on first use) and prepares the statements; the error line, or "".
    std::string open() {
        sqlite3* opened = nullptr;
        const int rc = sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // db owns the handle before rc is looked at, so every return below leaves the closing to
        // it.
        db.reset(opened); // a failed open still hands back a handle to close
        if (rc != SQLITE_OK)
            return "games.db: cannot open " + path + ": " + (opened ? sqlite3_errmsg(opened) : "out of memory");
        // Waits up to 200 ms for a lock held by another connection before a statement fails as
        // busy. The wait falls on the worker, not on the frame.
        sqlite3_busy_timeout(opened, 200);
        const char* schema = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                             "CREATE TABLE IF NOT EXISTS scores(leaderboard TEXT NOT NULL, value INTEGER NOT NULL,"
                             " player TEXT NOT NULL, reported TEXT NOT NULL);"
                             "CREATE TABLE IF NOT EXISTS achievements(id TEXT PRIMARY KEY, percent REAL NOT NULL,"
                             " reported TEXT NOT NULL);";
        char* err = nullptr;
        if (sqlite3_exec(opened, schema, nullptr, nullptr, &err) != SQLITE_OK) {
            std::string error = "games.db: " + path + " is not usable: " + (err ? err : "unknown error");
            // The message was allocated by SQLite and is copied into error above before it is
            // freed here.
            sqlite3_free(err);
            return error;
        }
        // Prepared only after the schema has run, since preparing fails while the tables do not
        // exist.
        insertScore = prepare(opened, insertScoreSql);
        upsertProgress = prepare(opened, upsertProgressSql);
        selectScores = prepare(opened, selectScoresSql);
        selectAchievements = prepare(opened, selectAchievementsSql);
        return {};
    }
};

// One thread running the Store's jobs first in, first out. `finished` only
// grows and is written under the mutex; tick() reads it without the lock
// (acquire), which also makes a job's results visible to its answer.
struct LocalGamesService::Worker {
    std::mutex mutex;
    std::condition_variable wake; // jobs queued, or stopping
    std::condition_variable idle; // a job finished
    // Jobs first in, first out, in a ring that keeps its storage (a deque
    // would allocate a block every few jobs).
    std::vector<std::function<void(Store&)>> ring = std::vector<std::function<void(Store&)>>(64);
    std::size_t head = 0, queued = 0;
    std::uint64_t posted = 0;
    std::atomic<std::uint64_t> finished{0};
    bool stopping = false;
    // Needs no lock: once the thread runs, nothing else touches it, and jobs get it by reference.
    Store store; // used by the thread only (or in place when no thread could start)
    std::thread thread;

    Worker() {
        try {
            // Started in the constructor's body, when every member run() uses is already built. If
            // it throws, thread stays unjoinable, which is how post() knows to run jobs in place.
            thread = std::thread([this] {
                markBackgroundThread();
                run();
            });
        } catch (const std::system_error& e) {
            Log::warning(std::string("games.db: no worker thread, the file is used in the frame: ") + e.what());
        }
    }

    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Set under the mutex, so the worker cannot miss it between testing its condition and
            // going to sleep.
            stopping = true;
        }
        wake.notify_one();
        // run() empties the queue before it returns, so reports already posted are still written.
        // The Store is destroyed only after the join.
        if (thread.joinable()) thread.join();
    }

    // Under the mutex.
    void push(std::function<void(Store&)> work) {
        if (queued == ring.size()) { // full: twice the room, the queue's order kept
            std::vector<std::function<void(Store&)>> bigger(ring.size() * 2);
            // Unrolls the ring so that the oldest job lands in slot 0. With 64 slots and head at
            // 60, job 0 comes from slot 60 and job 4 from slot 0.
            for (std::size_t i = 0; i < queued; ++i) bigger[i] = std::move(ring[(head + i) % ring.size()]);
            ring = std::move(bigger);
            head = 0;
        }
        ring[(head + queued) % ring.size()] = std::move(work);
        ++queued;
    }

    void run() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || queued > 0; });
            if (queued == 0) return; // stopping, and everything asked is done
            std::function<void(Store&)> job = std::move(ring[head]);
            // A moved-from std::function has no defined content, so the slot is emptied explicitly
            // and keeps no captures alive.
            ring[head] = nullptr;
            head = (head + 1) % ring.size();
            --queued;
            // The job runs without the mutex, so post() in the frame does not wait for the disk.
            lock.unlock();
            job(store);
            job = nullptr; // its captures go before the answer can see it finished
            lock.lock();
            // Only this thread writes the count here, so a relaxed read is enough. The release
            // store pairs with the acquire in tick() and publishes what the job wrote.
            finished.store(finished.load(std::memory_order_relaxed) + 1, std::memory_order_release);
            idle.notify_all();
        }
    }
};

LocalGamesService::LocalGamesService() {
    // Room made now, so that reporting a score mid-run allocates nothing.
    pending_.reserve(32);
    // tick() moves the answers that are ready from pending_ into this second list, so both get
    // their room now.
    due_.reserve(32);
    for (int i = 0; i < 4; ++i) {
        // Each Report is allocated on its own, so pointers held by jobs and answers stay valid
        // when reports_ grows.
        reports_.push_back(std::make_unique<Report>());
        reports_.back()->id.reserve(64);
        freeReports_.push_back(reports_.back().get());
    }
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
    // Runs while the worker still exists: the jobs already posted finish and the file is closed.
    // Only then is the thread joined and the active pointer given up.
    reset();
    worker_.reset();
    if (activeLocal == this) activeLocal = nullptr;
}

LocalGamesService* LocalGamesService::active() {
    return activeLocal;
}

GamesPlayer LocalGamesService::localPlayer() const {
    GamesPlayer p;
    p.userName = playerName();
    // For a user "ann" the id is "local:ann".
    p.id = "local:" + p.userName;
    p.underage = false;
    return p;
}

void LocalGamesService::authenticate(std::function<void(bool)> done) {
    if (signedIn_) {
        // Even with the result known, the answer goes through the queue, so the callback never
        // runs inside this call.
        later(0, 0, [done] {
            if (done) done(true);
        });
        return;
    }
    // Callers that arrive during a sign-in join the list and are answered together by the one
    // timer below.
    signInWaiters_.push_back(std::move(done));
    if (signingIn_) return;
    signingIn_ = true;
    // Opens the file during the sign-in delay, so that the first report or load does not have to
    // wait for it.
    prepareStore();
    later(signInSeconds, 0, [this] {
        signingIn_ = false;
        signedIn_ = true;
        std::vector<std::function<void(bool)>> waiters;
        // The state is set and the list swapped out first, so a callback may call authenticate()
        // again without changing the list being walked.
        waiters.swap(signInWaiters_);
        for (auto& w : waiters)
            if (w) w(true);
    });
}

void LocalGamesService::loadScores(const std::string& leaderboardId, std::function<void(const Leaderboard&)> done) {
    useCurrentPath();
    // Shared by the job and the answer: the worker fills it, and the answer reads it only after
    // the finished count shows the job is done.
    auto read = std::make_shared<Read<Leaderboard>>();
    const std::uint64_t job =
        post([read, leaderboardId](Store& store) { read->value = store.scores(leaderboardId, 10, read->error); });
    later(0, job, [read, done] {
        if (!read->error.empty()) Log::error(read->error);
        if (done) done(read->value);
    });
}

// Reports made while signed out are refused without touching the file.
LocalGamesService::Report* LocalGamesService::startReport(const std::string& id, std::function<void(bool)>& done) {
    if (!signedIn_) {
        // Captures a copy of done; the caller's function is moved from only on the signed-in path
        // below.
        later(0, 0, [done] {
            if (done) done(false);
        });
        return nullptr;
    }
    useCurrentPath();
    Report* r = takeReport();
    r->id.assign(id);
    r->done = std::move(done);
    return r;
}

void LocalGamesService::send(Report* r, bool (*write)(Store&, Report&)) {
    // From here until its answer runs, the record belongs to this job; the worker writes ok and
    // error, and the frame must not touch them.
    const std::uint64_t job = post([r, write](Store& store) { r->ok = write(store, *r); });
    later(0, job, [this, r] { answer(r); });
}

void LocalGamesService::reportScore(std::int64_t score, const std::string& leaderboardId,
                                    std::function<void(bool)> done) {
    Report* r = startReport(leaderboardId, done);
    if (!r) return;
    // The value has to be in the record before send() hands it to the worker.
    r->score = score;
    send(r, [](Store& store, Report& report) { return store.addScore(report.id, report.score, report.error); });
}

void LocalGamesService::loadAchievements(std::function<void(const std::vector<GameAchievement>&)> done) {
    // Signed out, the answer is an empty list, while loadScores() reads the file without asking
    // for a sign-in.
    if (!signedIn_) {
        later(0, 0, [done] {
            if (done) done({});
        });
        return;
    }
    useCurrentPath();
    auto read = std::make_shared<Read<std::vector<GameAchievement>>>();
    const std::uint64_t job = post([read](Store& store) { read->value = store.achievements(read->error); });
    later(0, job, [read, done] {
        if (!read->error.empty()) Log::error(read->error);
        if (done) done(read->value);
    });
}

void LocalGamesService::reportProgress(const std::string& id, double percent, std::function<void(bool)> done) {
    Report* r = startReport(id, done);
    if (!r) return;
    r->percent = percent;
    send(r, [](Store& store, Report& report) { return store.addProgress(report.id, report.percent, report.error); });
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
    useCurrentPath();
    Read<Leaderboard> read;
    // The job refers to locals of this call, which is sound only because waitFor() blocks until
    // the job has run.
    waitFor(post(
        [&read, &leaderboardId, limit](Store& store) { read.value = store.scores(leaderboardId, limit, read.error); }));
    if (!read.error.empty()) Log::error(read.error);
    return std::move(read.value);
}

std::vector<GameAchievement> LocalGamesService::storedAchievements() {
    useCurrentPath();
    Read<std::vector<GameAchievement>> read;
    waitFor(post([&read](Store& store) { read.value = store.achievements(read.error); }));
    if (!read.error.empty()) Log::error(read.error);
    return std::move(read.value);
}

LocalGamesService::Report* LocalGamesService::takeReport() {
    if (freeReports_.empty()) {
        // More reports under way than records: the pool grows by one. answer() puts the new record
        // among the free ones, so it is reused later.
        reports_.push_back(std::make_unique<Report>());
        return reports_.back().get();
    }
    Report* r = freeReports_.back();
    freeReports_.pop_back();
    r->ok = false;
    r->error.clear();
    return r;
}

void LocalGamesService::answer(Report* r) {
    if (!r->error.empty()) Log::error(r->error);
    // Everything needed is taken out of the record before it is freed, because a report made
    // inside done may get this same record and overwrite it.
    std::function<void(bool)> done = std::move(r->done);
    r->done = nullptr;
    const bool ok = r->ok;
    freeReports_.push_back(r); // before the callback, which may report again
    if (done) done(ok);
}

void LocalGamesService::later(float seconds, std::uint64_t job, std::function<void()> run) {
    // Job 0 means there is nothing to wait for: numbers start at 1, so the finished count has
    // always reached it.
    pending_.push_back({seconds, job, std::move(run)});
}

void LocalGamesService::tick(float realSeconds) {
    if (pending_.empty()) return;
    // Read once per tick, so all answers are judged against the same count.
    const std::uint64_t finished = worker_ ? worker_->finished.load(std::memory_order_acquire) : 0;
    // An answer that is due but whose job is still on the worker holds back
    // the answers behind it, so they keep their order. Answers queued by an
    // answer wait for the next tick.
    bool held = false;
    for (auto it = pending_.begin(); it != pending_.end();) {
        it->left -= realSeconds;
        // Say the count is 3 and the queue holds answers for jobs 3, 4 and 0, all due: the first
        // runs, the second is held, and the third waits behind it. An answer whose time is not up,
        // such as a sign-in, holds nothing back.
        if (it->left <= 0 && !held && it->job <= finished) {
            due_.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            held = held || it->left <= 0;
            ++it;
        }
    }
    // The answers run from due_ and not from pending_, because they may call later(), which can
    // reallocate pending_.
    for (auto& p : due_) p.run();
    due_.clear();
}

LocalGamesService::Worker& LocalGamesService::worker() {
    // Made on the first post, so a service that is never asked for anything starts no thread.
    if (!worker_) worker_ = std::make_unique<Worker>();
    return *worker_;
}

std::uint64_t LocalGamesService::post(std::function<void(Store&)> work) {
    Worker& w = worker();
    if (!w.thread.joinable()) {
        // With no thread the job runs here and is counted as finished at once, so waitFor() does
        // not block. Its answer still waits for tick().
        work(w.store);
        const std::uint64_t job = ++w.posted;
        w.finished.store(job, std::memory_order_release);
        return job;
    }
    std::uint64_t job = 0;
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        w.push(std::move(work));
        // Numbered under the same lock as the push, so the numbers follow the queue's order and a
        // count of 5 means that jobs 1 to 5 are done.
        job = ++w.posted;
    }
    w.wake.notify_one();
    return job;
}

void LocalGamesService::waitFor(std::uint64_t job) {
    if (!worker_) return;
    Worker& w = *worker_;
    std::unique_lock<std::mutex> lock(w.mutex);
    // The count is written under this mutex, so a relaxed read sees the latest value and the
    // wake-up cannot be lost.
    w.idle.wait(lock, [&] { return w.finished.load(std::memory_order_relaxed) >= job; });
}

void LocalGamesService::waitIdle() {
    if (!worker_) return;
    std::uint64_t last = 0;
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        // Covers the jobs posted up to now; any posted during the wait are not waited for.
        last = worker_->posted;
    }
    waitFor(last);
}

const std::string& LocalGamesService::storePath() {
    const std::string& prefs = Prefs::path();
    if (storePath_.empty() || prefs != prefsSeen_) {
        prefsSeen_ = prefs;
        // Places games.db beside the preferences: "save/prefs.json" gives "save/games.db". Without
        // a preferences path the database lives in memory and is lost when the Store closes it.
        storePath_ = prefs.empty() ? ":memory:" : (std::filesystem::path(prefs).parent_path() / "games.db").string();
    }
    return storePath_;
}

void LocalGamesService::useCurrentPath() {
    const std::string& path = storePath();
    // Posts only on a change. Jobs run in order, so the Store has switched files before any job
    // posted after this one runs.
    if (path == postedPath_) return;
    postedPath_ = path;
    post([path](Store& store) { store.use(path); });
}

void LocalGamesService::prepareStore() {
    useCurrentPath();
}

void LocalGamesService::reset() {
    signedIn_ = signingIn_ = false;
    signInWaiters_.clear();
    pending_.clear();
    showScreen = nullptr;
    // Earlier jobs run before the close, so reports already made are stored although their
    // callbacks were dropped. The wait also means no job still uses a Report when the records are
    // freed below.
    if (worker_) waitFor(post([](Store& store) { store.close(); }));
    // Makes the next request post the path again, which the closed Store needs to reopen its file.
    postedPath_.clear();
    // The dropped answers' reports are free again, the worker being done with them.
    freeReports_.clear();
    for (const auto& r : reports_) {
        r->done = nullptr;
        freeReports_.push_back(r.get());
    }
}

} // namespace spin
