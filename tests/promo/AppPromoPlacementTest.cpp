#include <glm/geometric.hpp>

#include "core/StoredKeys.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/image/GifPlayer.h"
#include "platform/ui/RawImage.h"
#include "promo/AppPromoCanvas.h"
#include "tests/promo/PromoFixture.h"

using namespace spin;
using spin::testing::PromoFixture;
using spin::testing::pumpFrames;
using spin::testing::pumpUntil;

namespace {

class PromoPanel : public PromoFixture {
protected:
    void SetUp() override {
        PromoFixture::SetUp();
        // One orientation for all: a late orientation reply cannot move a picture mid-fetch.
        server.setApps({{"a_DOT_b", "promo0.gif", "Landscape"},
                        {"c_DOT_d", "promo1.gif", "Landscape"},
                        {"e_DOT_f", "promo2.gif", "Landscape"}});
        // A device registered in an earlier run: every button goes straight to
        // the promotion question. (On a first run the three buttons race to
        // register and only the first chains on; that run is covered below.)
        keys::isNewAppIdRegistered.set(1);
        keys::isDeviceRegistered.set(1);
        SceneManager::setBuildList({{"HomeA", [] { placeHome(); }}, {"HomeB", [] { placeHome(); }}});
        ASSERT_TRUE(SceneManager::loadSceneNow("HomeA"));
    }
    static void placeHome() {
        Canvas* home = Canvas::create("HomeCanvas");
        promo::addHomePlacement(&home->transform());
    }

    static bool at(int frame, Transform* where) {
        AppPromoButton* b = AppPromoCanvas::buttonOf(frame);
        return b && where && glm::distance(b->transform().position(), where->position()) < 1.0f;
    }
    // The frame now at the home rectangle, or -1.
    static int atHome() {
        for (int k = 0; k < 3; ++k)
            if (at(k, &AppPromoTransform::instance->transform())) return k;
        return -1;
    }
    std::string state() const {
        std::string out;
        for (int k = 0; k < 3; ++k) {
            AppPromoButton* b = AppPromoCanvas::buttonOf(k);
            if (!b) continue;
            GifPlayer* g = b->RimageLandScape->gameObject().getComponent<GifPlayer>();
            out += "frame " + std::to_string(k) + " app=" + b->ClickedAppID + " url=" + b->imageURL + " gif=" +
                   (g ? (g->hasPicture() ? "picture"
                         : g->loading()  ? "loading"
                                         : "idle")
                      : "none") +
                   " active=" + std::to_string(b->RimageLandScape->gameObject().activeInHierarchy()) + "\n";
        }
        return out;
    }
    static bool allLoaded() {
        return AppPromoCanvas::frameLoaded(0) && AppPromoCanvas::frameLoaded(1) && AppPromoCanvas::frameLoaded(2);
    }
};

} // namespace

TEST_F(PromoPanel, TheHomeRectangleStaysEmptyUntilAGifIsDecoded) {
    Prefs::deleteAll(); // a first run
    for (const char* p : {"pictures/promo0.gif", "pictures/promo1.gif", "pictures/promo2.gif"}) server.hold(p);
    ASSERT_TRUE(pumpUntil([&] {
                    return server.count("pictures/promo0.gif") + server.count("pictures/promo1.gif") +
                               server.count("pictures/promo2.gif") >=
                           1;
                }).done);
    pumpFrames(90);
    EXPECT_EQ(atHome(), -1);
    EXPECT_FALSE(AppPromoTransform::isAdReadyStatic);

    for (const char* p : {"pictures/promo0.gif", "pictures/promo1.gif", "pictures/promo2.gif"}) server.release(p);
    bool shownUnloaded = false;
    const auto shown = pumpUntil([&] {
        const int k = atHome();
        if (k >= 0 && !AppPromoCanvas::frameLoaded(k)) shownUnloaded = true;
        return k >= 0;
    });
    ASSERT_TRUE(shown.done);
    EXPECT_FALSE(shownUnloaded);
    EXPECT_TRUE(pumpUntil([&] { return server.count("appidimpressioncount") >= 1; }).done);
}

// A still picture takes its turns like a GIF, and its address is fetched once
// for the whole run however often the rotation comes back to it.
TEST_F(PromoPanel, AStillPictureIsShownAndFetchedOncePerAddress) {
    server.setApps({{"a_DOT_b", "still.png", "Landscape"},
                    {"c_DOT_d", "still.png", "Landscape"},
                    {"e_DOT_f", "still.png", "Landscape"}});
    ASSERT_TRUE(pumpUntil([&] { return atHome() >= 0 && AppPromoCanvas::frameLoaded(atHome()); }, 10).done) << state();
    AppPromoCanvas* canvas = AppPromoCanvas::instance.get();
    ASSERT_NE(canvas, nullptr);
    pumpFrames(60 * 12); // two turns at home
    Time::timeScale = 0;
    canvas->ShowAd(canvas->gameWonTransform);
    pumpFrames(60 * 12); // two turns at the won screen's anchor
    ASSERT_TRUE(spin::testing::drainTransfers());
    EXPECT_EQ(server.count("pictures/still.png"), 1);
    EXPECT_GE(server.count("appidimpressioncount"), 4);
    EXPECT_TRUE(allLoaded());
}

// With no server set, the rotation has no address to ask for: no request and
// not a line in the log, however long a result screen stays up.
TEST_F(PromoPanel, WithoutAServerTheRotationAsksForNothing) {
    Settings::current().promoBaseUrl.clear();
    Engine::reset();
    SceneManager::setBuildList({{"HomeA", [] { placeHome(); }}});
    ASSERT_TRUE(SceneManager::loadSceneNow("HomeA"));
    pumpFrames(60);
    AppPromoCanvas* canvas = AppPromoCanvas::instance.get();
    ASSERT_NE(canvas, nullptr);
    log.clear();
    canvas->ShowAd(canvas->gameLostTransform);
    pumpFrames(60 * 10);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(Http::activeCount(), 0u);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}

TEST_F(PromoPanel, ThePauseScreenShowsTheNextFrameAtOnceWhileTimeStandsStill) {
    // All three frames must be loaded, not just the one at home, so that the next in turn is ready
    // to show.
    ASSERT_TRUE(pumpUntil([&] { return allLoaded() && atHome() >= 0; }, 10).done) << state();
    AppPromoCanvas* canvas = AppPromoCanvas::instance.get();
    ASSERT_NE(canvas, nullptr);
    // Wraps round: with frame 2 at home, (2 + 1) % 3 makes frame 0 the next.
    const int next = (atHome() + 1) % 3;
    // The home showing may already have reported, so the later check asks for more than this
    // count.
    const int impressions = server.count("appidimpressioncount");

    Time::timeScale = 0;
    canvas->ShowAd(canvas->gamePauseTransform);
    pumpFrames(2);
    EXPECT_TRUE(at(next, canvas->gamePauseTransform));
    EXPECT_EQ(AppPromoTransform::ShowAdNumber, next);
    EXPECT_FALSE(AppPromoTransform::isAdActive);
    ASSERT_TRUE(pumpUntil([&] { return server.count("appidimpressioncount") > impressions; }).done);

    // The rotation there runs on real time: the next frame comes while still paused.
    ASSERT_TRUE(pumpUntil([&] { return at((next + 1) % 3, canvas->gamePauseTransform); }, 10).done);
    EXPECT_EQ(Time::timeScale, 0.0f);

    // Leaving the screen takes the panel away and stops the rotation.
    canvas->HideAd();
    // At 60 frames a second this is about 6.7 seconds, longer than the five the fixture sets
    // between changes.
    pumpFrames(400);
    EXPECT_FALSE(at((next + 1) % 3, canvas->gamePauseTransform));
    EXPECT_EQ(AppPromoTransform::ShowAdNumber, (next + 1) % 3);
}

TEST_F(PromoPanel, ASecondPlacementInALaterSceneGetsTheReadyHandlerAtOnce) {
    ASSERT_TRUE(pumpUntil([&] { return allLoaded() && atHome() >= 0; }, 10).done) << state();
    AppPromoCanvas* canvas = AppPromoCanvas::instance.get();
    const std::size_t requests = server.requests().size();

    const float loadedAt = Time::time;
    SceneManager::loadScene("HomeB");
    pumpFrames(2);
    AppPromoTransform* second = AppPromoTransform::instance.get();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->showingAds);
    // The copy is made after 0.3 s; the ready handler runs in the same step.
    ASSERT_TRUE(pumpUntil([&] { return second->showingAds; }).done);
    // The 0.3 s delay plus four frames of 1/60 s, about 0.367 s in all, with a little for
    // rounding. The two frames pumped after the load count towards it.
    EXPECT_LE(Time::time - loadedAt, 0.3f + 4 / 60.0f + 1e-4f);
    EXPECT_TRUE(at(AppPromoTransform::ShowAdNumber, &second->transform()));
    pumpFrames(3);
    EXPECT_EQ(AppPromoCanvas::instance.get(), canvas);
    // The same pointer alone would not rule out a second canvas beside the first, so the number is
    // checked too.
    EXPECT_EQ(GameObject::findObjectsOfType<AppPromoCanvas>(true).size(), 1u);
    EXPECT_TRUE(pumpUntil([&] { return server.requests().size() > requests; }).done);
}

TEST_F(PromoPanel, AfterPlayTheHomeRotationStopsAndOnlyTheCanvasShowsThePanel) {
    ASSERT_TRUE(pumpUntil([&] { return allLoaded() && atHome() >= 0; }, 10).done) << state();
    AppPromoCanvas::menuButtonPressed();
    EXPECT_TRUE(AppPromoCanvas::MenuButtonsClicked);
    EXPECT_FALSE(AppPromoTransform::isAdActive);
    const int shown = AppPromoTransform::ShowAdNumber;
    // Twelve seconds, enough for two changes at the fixture's five-second interval if the rotation
    // were still running.
    pumpFrames(60 * 12);
    EXPECT_EQ(AppPromoTransform::ShowAdNumber, shown);
    EXPECT_EQ(atHome(), -1);

    AppPromoCanvas* canvas = AppPromoCanvas::instance.get();
    canvas->ShowAd(canvas->gameMainScreenTransform);
    pumpFrames(2);
    // The canvas carries on from the number at which the home rotation stopped.
    EXPECT_TRUE(at((shown + 1) % 3, canvas->gameMainScreenTransform));
}

TEST_F(PromoPanel, WithNoLoadedFrameTheCanvasKeepsAskingForPicturesEverySecond) {
    server.setApps({{"a_DOT_b", "gone.gif", "Landscape"},
                    {"c_DOT_d", "gone.gif", "Landscape"},
                    {"e_DOT_f", "gone.gif", "Landscape"}});
    // The three buttons ask for the one address together: one request.
    ASSERT_TRUE(pumpUntil([&] { return server.count("pictures/gone.gif") >= 1 && Http::activeCount() == 0; }).done);
    AppPromoCanvas* canvas = AppPromoCanvas::instance.get();
    ASSERT_NE(canvas, nullptr);
    Time::timeScale = 0;
    canvas->ShowAd(canvas->gamePauseTransform);
    const int before = server.count("pictures/gone.gif");
    pumpFrames(60 * 3 + 5);                       // three seconds of real time, none of game time
    ASSERT_TRUE(spin::testing::drainTransfers()); // the last ask may still be on its way
    const int asked = server.count("pictures/gone.gif") - before;
    EXPECT_GE(asked, 3);
    EXPECT_LE(asked, 4);
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(at(k, canvas->gamePauseTransform)) << k;
    EXPECT_EQ(server.count("appidimpressioncount"), 0);
}
