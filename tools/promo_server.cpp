// The reference promotion server, for trying the promotion panel by hand:
//   build/promo_server --port 8765 &
//   build/spinrush --set promoBaseUrl=http://127.0.0.1:8765/
#include <csignal>
#include <cstdio>

#include <CLI/CLI.hpp>

#include <unistd.h>

#include "tools/promo/PictureMaker.h"
#include "tools/promo/PromoServer.h"

namespace {
// The handler does nothing but set this flag, because very little is permitted inside a signal
// handler; main does the real shutdown once its wait ends.
volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) {
    stopRequested = 1;
}
} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Reference promotion server on 127.0.0.1"};
    int port = 8765;
    std::string seeds;
    app.add_option("--port", port, "TCP port (0: any free one)");
    app.add_option("--write-seeds", seeds, "Write small sample pictures into this folder and exit (fuzz seeds)");
    CLI11_PARSE(app, argc, argv);
    // Seed writing ends the program before a server exists, so no port is bound, and a failed
    // write gives exit code 1.
    if (!seeds.empty()) return spin::tools::PictureMaker::writeSeeds(seeds) ? 0 : 1;

    spin::tools::PromoServer server;
    server.addDefaultPictures();
    if (!server.start(port)) {
        std::fprintf(stderr, "promo_server: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("promo_server: serving %s (broken replies under %scase/ and %s)\n", server.root().c_str(),
                server.root().c_str(), server.rawUrl("").c_str());
    // Output to a pipe or file is buffered in full, so without this flush a reader would not see
    // the address while the process waits, and with port 0 that line is what tells which port was
    // taken.
    std::fflush(stdout);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!stopRequested) pause();
    server.stop();
    return 0;
}
