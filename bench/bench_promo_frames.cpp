// Frame times with the promotion panel up (the won screen's rotation) and a
// hostile promotion server, beside the same run without promotion: three apps whose pictures are large still pictures of
// noise (1024 x 1024, about 3 MB each, the slowest kind to decode), served on
// loopback. Each picture must be fetched once and decoded off the frame loop,
// so the 99th-percentile frame stays where it is without promotion. Frames are
// paced at 60 a second (twenty seconds of each run).
// Ends with: promo_frames p99_us_none=... p99_us_hostile=... diff_us=... fetches=...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "core/StoredKeys.h"
#include "platform/core/Settings.h"
#include "platform/core/Transform.h"
#include "platform/net/Http.h"
#include "platform/prefs/Prefs.h"
#include "promo/AppPromoButton.h"
#include "promo/AppPromoCanvas.h"
#include "testing/GameHarness.h"
#include "tools/promo/PictureMaker.h"
#include "tools/promo/PromoServer.h"

using namespace spin;

namespace {
constexpr int warmFrames = 120;
constexpr int measuredFrames = 60 * 20; // twenty seconds, paced as the game is

std::string noise(unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<tools::Rgba> pixels(1024 * 1024);
    for (tools::Rgba& p : pixels) {
        const unsigned v = rng();
        p = tools::Rgba{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                        static_cast<std::uint8_t>(v >> 16), 255};
    }
    return tools::PictureMaker::png(1024, 1024, pixels);
}

struct Run {
    double p99 = 0;
    double median = 0;
    int fetches = 0;
    int loaded = 0; // frames showing their picture at the end
};

// The game with the panel up for `measuredFrames` frames, each timed on the wall clock.
Run panelUp(tools::PromoServer* server) {
    Settings::current().promoBaseUrl = server ? server->root() : std::string();
    Run out;
    std::vector<double> us;
    {
        GameHarness game;
        // A device registered in an earlier run: the buttons go straight to the list.
        Prefs::setInt(AppPromoButton::IsNewAppIDRegistered, 1);
        Prefs::setInt(AppPromoButton::IsDeviceRegistered, 1);
        if (!game.startGame()) return out;
        game.step(warmFrames);
        // The panel as a result screen shows it: the canvas rotating at the won
        // screen's anchor, asking every second for pictures it does not have.
        // Play was pressed on the way there, which ends the home screen's own rotation.
        AppPromoCanvas::menuButtonPressed();
        us.reserve(measuredFrames);
        // Frames at the game's own pace (a headless frame takes microseconds), so
        // that transfers and decodes overlap the frames as they would in play.
        const auto first = std::chrono::steady_clock::now();
        for (int i = 0; i < measuredFrames; ++i) {
            std::this_thread::sleep_until(first + std::chrono::microseconds(static_cast<long long>(i) * 1000000 / 60));
            // A result screen every two seconds (a picture coming in hides the panel).
            if (i % 120 == 0)
                if (AppPromoCanvas* canvas = AppPromoCanvas::instance.get()) canvas->ShowAd(canvas->gameWonTransform);
            const auto start = std::chrono::steady_clock::now();
            game.step(1);
            us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        for (int k = 0; k < 3; ++k) out.loaded += AppPromoCanvas::frameLoaded(k);
        Http::cancelAll();
    }
    out.p99 = bench::percentile(us, 99);
    out.median = bench::percentile(us, 50);
    if (server)
        for (const char* p : {"pictures/noise0.png", "pictures/noise1.png", "pictures/noise2.png"})
            out.fetches += server->count(p);
    return out;
}
} // namespace

int main() {
    const Run none = panelUp(nullptr);
    tools::PromoServer server;
    for (unsigned k = 0; k < 3; ++k) {
        std::string picture = noise(k + 1);
        if (k == 0) std::printf("picture: %zu bytes\n", picture.size());
        server.addPicture("noise" + std::to_string(k) + ".png", std::move(picture));
    }
    server.setApps({{"a_DOT_b", "noise0.png", "Landscape"},
                    {"c_DOT_d", "noise1.png", "Portrait"},
                    {"e_DOT_f", "noise2.png", "Landscape"}});
    if (!server.start()) {
        bench::printSummary("promo_frames failed: the promotion server did not start");
        return 1;
    }
    const Run hostile = panelUp(&server);
    server.stop();
    std::printf("no promotion: median_us=%.1f p99_us=%.1f\n", none.median, none.p99);
    std::printf("hostile promotion: median_us=%.1f p99_us=%.1f picture fetches=%d frames loaded=%d\n", hostile.median,
                hostile.p99, hostile.fetches, hostile.loaded);
    char line[200];
    std::snprintf(line, sizeof line, "promo_frames p99_us_none=%.1f p99_us_hostile=%.1f diff_us=%.1f fetches=%d",
                  none.p99, hostile.p99, hostile.p99 - none.p99, hostile.fetches);
    bench::printSummary(line);
    return 0;
}
