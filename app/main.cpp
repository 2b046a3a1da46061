// The game's entry point: read the command line, set up, run the frame loop, shut down.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <iostream>
#include <string>

#include "content/Sounds.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scenes.h"

namespace {
struct Options {
    bool headless = false;
    int frames = -1;
    std::string dataDir;
    std::uint32_t seed = 0;
    bool seedSet = false;
};
} // namespace

int main(int argc, char** argv) {
    using namespace spin;
    CLI::App cli{"Spin Rush: a spinning-top racing game"};
    cli.set_version_flag("--version", std::string("spinrush ") + SPIN_VERSION);
    Options opt;
    cli.add_flag("--headless", opt.headless, "Run without a window, sound device or GL");
    cli.add_option("--frames", opt.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", opt.dataDir, "Folder for saved data (default: $XDG_DATA_HOME/spinrush)");
    auto* seedOpt = cli.add_option("--seed", opt.seed, "Seed of the random generator");
    CLI11_PARSE(cli, argc, argv);
    opt.seedSet = seedOpt->count() > 0;

    // init
    if (opt.seedSet) Random::seed(opt.seed);
    if (!opt.headless) {
        Log::error("no window yet: run with --headless");
        return 2;
    }
    Sounds::prepare(); // made on worker threads while the rest starts
    Audio::open(!opt.headless);

    // loop
    const int frames = opt.frames < 0 ? 60 : opt.frames;
    Engine::runFrames(frames);

    // shutdown
    Audio::close();
    Engine::reset();
    return 0;
}
