/*
 * Runs a GifPlayer against a server on loopback and checks what reaches the RawImage beside it.
 * The pictures are registered before the server starts; a test then sets sourceUrl, calls
 * initialize() and pumps frames until the player signals ready or stops loading. What is shown is
 * judged by the texture's first byte, compared with the colour PictureMaker gives that frame.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/image/GifPlayer.h"
#include "platform/net/Http.h"
#include "platform/ui/RawImage.h"
#include "tests/net/LoopbackPump.h"
#include "tools/promo/PictureMaker.h"
#include "tools/promo/PromoServer.h"

using namespace spin;
using spin::testing::pumpFrames;
using spin::testing::pumpUntil;
using spin::tools::PictureMaker;

namespace {

class GifPlayerLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::reset();
        Log::setQuiet(true);
        server.addPicture("anim.gif", PictureMaker::gif(8, 4, 3, 50)); // half a second a frame
        server.addPicture("still.png", PictureMaker::png(8, 4, tools::Rgba{1, 2, 3, 255}));
        ASSERT_TRUE(server.start());
        GameObject* go = GameObject::create("Picture");
        image = go->addComponent<RawImage>();
        player = go->addComponent<GifPlayer>();
        ready = player->ready.subscribe([this] { ++readies; });
    }
    void TearDown() override {
        // Transfers are cancelled before the server stops, so none is left running into the next
        // test.
        Http::cancelAll();
        server.stop();
        Engine::reset();
        Log::setQuiet(false);
    }
    tools::PromoServer server;
    RawImage* image = nullptr;
    GifPlayer* player = nullptr;
    int readies = 0;
    Subscription ready;
};

} // namespace

TEST_F(GifPlayerLoopback, ShowsTheFirstFrameThenAnimatesOnRealTimeWhilePaused) {
    player->sourceUrl = server.root() + "pictures/anim.gif";
    player->initialize();
    EXPECT_FALSE(player->hasPicture());
    ASSERT_TRUE(pumpUntil([&] { return readies == 1; }).done);
    ASSERT_TRUE(player->hasPicture());
    EXPECT_EQ(image->texture, player->currentTexture());
    EXPECT_EQ(player->frameCount(), 3);
    EXPECT_EQ(player->currentFrame(), 0);
    EXPECT_EQ(image->texture->rgba[0], PictureMaker::gifColour(0).r);

    // At scale zero scaled time stands still, so a change of frame can only come from unscaled
    // time.
    Time::timeScale = 0;
    const std::uint64_t version = image->texture->version;
    pumpFrames(33); // 0.55 s of frames
    EXPECT_EQ(player->currentFrame(), 1);
    EXPECT_EQ(image->texture->rgba[0], PictureMaker::gifColour(1).r);
    EXPECT_GT(image->texture->version, version);
    // 33 + 60 frames make 1.55 s, just past the 1.5 s that three frames of 0.5 s last.
    pumpFrames(60);
    EXPECT_EQ(player->currentFrame(), 0); // wrapped round after frame 2
    EXPECT_EQ(readies, 1);
}

TEST_F(GifPlayerLoopback, AnythingButAGifLeavesThePlayerEmpty) {
    LogCapture log;
    for (const char* path : {"pictures/still.png", "pictures/none.gif", "case/status"}) {
        SCOPED_TRACE(path);
        player->sourceUrl = server.root() + path;
        player->initialize();
        // Waits on loading(), since ready is not signalled for a failed picture.
        ASSERT_TRUE(pumpUntil([&] { return !player->loading(); }).done);
        EXPECT_FALSE(player->hasPicture());
    }
    EXPECT_EQ(readies, 0);
    // Only still.png arrives and then fails as a picture; the other two paths fail as transfers,
    // which gives the two HTTP lines.
    EXPECT_EQ(log.count("not a GIF"), 1);
    EXPECT_EQ(log.count("HTTP GET"), 2);
}
