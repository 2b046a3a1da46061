// Writes stored preferences in a loop and reports each step on stdout, for the
// crash test that kills it with SIGKILL at random moments. The mix of steps
// (new ints, floats and strings, a counter overwritten in place, long strings that
// spill over several pages, deletes) keeps the file's pages, free list and WAL busy.
#include <CLI/CLI.hpp>

#include <cerrno>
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
    CLI11_PARSE(cli, argc, argv);

    if (!spin::Prefs::open(file, unsafe ? spin::PrefsJournal::Off : spin::PrefsJournal::Wal)) return 3;
    std::mt19937 rng(seed);
    std::vector<std::string> live;
    for (long long i = 0; count == 0 || i < count; ++i) {
        Step step = nextStep(rng, seed, i, live);
        say("> " + format(step));
        if (!apply(step)) return 4; // never acknowledge a write the store refused
        say("ok");
    }
    spin::Prefs::close();
    return 0;
}
