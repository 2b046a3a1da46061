// Writes stored preferences in a loop and reports each step on stdout, for the
// crash test that kills it with SIGKILL at random moments. The mix of steps
// (new ints, floats and strings, a counter overwritten in place, long strings that
// spill over several pages, deletes) keeps the file's pages, free list and WAL busy.
//
// --tear-at K makes the kill a fixed point instead: the writer kills itself at
// the Kth page write into the main file of its first long-string step after
// the 20th, so that step's pages are left part old, part new (K = 1 kills it
// before the first, which tears nothing). Exit status 5: that step wrote fewer.
#include <CLI/CLI.hpp>
#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/prefs/Prefs.h"
#include "tools/PrefsWriterSteps.h"

using namespace prefswriter;

namespace {
// One write(2) per line: a pipe delivers it whole, so a kill never leaves half a line.
void say(const std::string& line) {
    std::string text = line + "\n";
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) std::exit(1); // the reader is gone
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

Step nextStep(std::mt19937& rng, std::uint32_t seed, long long i, std::vector<std::string>& live) {
    Step step;
    std::string fresh = "r" + std::to_string(seed) + "_" + std::to_string(i);
    int pick = std::uniform_int_distribution<int>(0, 99)(rng);
    if (pick < 35) {
        step.op = Op::Int;
        step.key = fresh;
        step.number = std::uniform_int_distribution<int>(INT32_MIN, INT32_MAX)(rng);
    } else if (pick < 50) {
        step.op = Op::Float;
        step.key = fresh;
        step.real = std::uniform_real_distribution<float>(-1e6f, 1e6f)(rng);
    } else if (pick < 70) {
        step.op = Op::String;
        step.key = fresh;
        step.length = std::uniform_int_distribution<std::size_t>(0, 300)(rng);
    } else if (pick < 78) {
        step.op = Op::String;
        step.key = pick < 74 ? "big" : fresh;
        step.length = std::uniform_int_distribution<std::size_t>(8000, 60000)(rng);
    } else if (pick < 90) {
        step.op = Op::Int;
        step.key = "counter";
        step.number = static_cast<long long>(seed) * 1000000 + i;
    } else if (!live.empty()) {
        std::size_t at = std::uniform_int_distribution<std::size_t>(0, live.size() - 1)(rng);
        step.op = Op::Delete;
        step.key = live[at];
        live[at] = live.back();
        live.pop_back();
        return step;
    } else {
        return nextStep(rng, seed, i, live);
    }
    if (step.key == fresh) live.push_back(fresh);
    return step;
}

// A file-system layer over SQLite's own that counts the page writes into main
// database files while armed and kills the process at the chosen one, before
// it is written.
namespace tear {
std::atomic<bool> armed{false};
std::atomic<int> writes{0};
int killAt = 0;
sqlite3_vfs* below = nullptr;
sqlite3_vfs layer;

struct File {
    sqlite3_file base;
    sqlite3_file* real; // SQLite's own file, just after this struct
    bool mainDb;
};
sqlite3_file* realOf(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (reinterpret_cast<File*>(f)->mainDb && armed && ++writes == killAt) std::raise(SIGKILL);
    return realOf(f)->pMethods->xWrite(realOf(f), data, amount, offset);
}

const sqlite3_io_methods methods = {
    3,
    [](sqlite3_file* f) { return realOf(f)->pMethods->xClose(realOf(f)); },
    [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        return realOf(f)->pMethods->xRead(realOf(f), data, amount, offset);
    },
    write,
    [](sqlite3_file* f, sqlite3_int64 size) { return realOf(f)->pMethods->xTruncate(realOf(f), size); },
    [](sqlite3_file* f, int flags) { return realOf(f)->pMethods->xSync(realOf(f), flags); },
    [](sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); },
    [](sqlite3_file* f, int lock) { return realOf(f)->pMethods->xLock(realOf(f), lock); },
    [](sqlite3_file* f, int lock) { return realOf(f)->pMethods->xUnlock(realOf(f), lock); },
    [](sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); },
    [](sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); },
    [](sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); },
    [](sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); },
    [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return realOf(f)->pMethods->xShmMap(realOf(f), page, size, extend, out);
    },
    [](sqlite3_file* f, int offset, int n, int flags) {
        return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
    },
    [](sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); },
    [](sqlite3_file* f, int remove) { return realOf(f)->pMethods->xShmUnmap(realOf(f), remove); },
    [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        return realOf(f)->pMethods->xFetch(realOf(f), offset, amount, out);
    },
    [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
        return realOf(f)->pMethods->xUnfetch(realOf(f), offset, page);
    },
};

int open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* me = reinterpret_cast<File*>(f);
    me->real = reinterpret_cast<sqlite3_file*>(me + 1);
    me->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const int rc = below->xOpen(below, name, me->real, flags, outFlags);
    // Without methods SQLite never calls close on the file, so none are set when the open failed.
    me->base.pMethods = me->real->pMethods ? &methods : nullptr;
    return rc;
}

// Makes the layer SQLite's default; the kill comes at page write `at` once armed.
void install(int at) {
    killAt = at;
    below = sqlite3_vfs_find(nullptr);
    layer = *below;
    layer.zName = "tearing";
    layer.szOsFile = static_cast<int>(sizeof(File)) + below->szOsFile;
    layer.xOpen = open;
    sqlite3_vfs_register(&layer, 1);
}
} // namespace tear

bool apply(const Step& step) {
    switch (step.op) {
    case Op::Int: return spin::Prefs::setInt(step.key, static_cast<int>(step.number));
    case Op::Float: return spin::Prefs::setFloat(step.key, step.real);
    case Op::String: return spin::Prefs::setString(step.key, fill(step.key, step.length));
    case Op::Delete: return spin::Prefs::deleteKey(step.key);
    }
    return false;
}
} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Writes stored preferences in a loop, reporting each acknowledged step"};
    std::string file;
    std::uint32_t seed = 1;
    long long count = 0;
    bool unsafe = false;
    cli.add_option("--file", file, "Preferences file")->required();
    cli.add_option("--seed", seed, "Seed of the step mix; also names this run's keys");
    cli.add_option("--count", count, "Stop after this many steps (0: until killed)");
    cli.add_flag("--unsafe", unsafe, "No journal and no syncing (the control run)");
    int tearAt = 0;
    cli.add_option("--tear-at", tearAt, "Kill this process at this page write of the first long string after step 20");
    CLI11_PARSE(cli, argc, argv);
    if (tearAt > 0) tear::install(tearAt);

    if (!spin::Prefs::open(file, unsafe ? spin::PrefsJournal::Off : spin::PrefsJournal::Wal)) return 3;
    std::mt19937 rng(seed);
    std::vector<std::string> live;
    for (long long i = 0; count == 0 || i < count; ++i) {
        Step step = nextStep(rng, seed, i, live);
        say("> " + format(step));
        if (tearAt > 0 && i >= 20 && step.op == Op::String && step.length >= 8000) tear::armed = true;
        if (!apply(step)) return 4; // never acknowledge a write the store refused
        if (tear::armed) return 5;  // the step wrote fewer pages than --tear-at
        say("ok");
    }
    spin::Prefs::close();
    return 0;
}
