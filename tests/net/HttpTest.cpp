/*
 * Exercises Http against a PromoServer on loopback: a good reply, replies broken in many ways,
 * addresses refused outright, and a transfer whose handle is let go. Http::get returns a handle,
 * and pumping frames carries the transfer on until that handle reports finished. The broken
 * replies run from one table under tight limits, each checked for its outcome, its time, the
 * longest frame and a single log line.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/Http.h"
#include "tests/net/LoopbackPump.h"
#include "tools/promo/PromoServer.h"

using namespace spin;
using spin::testing::pumpUntil;
using spin::tools::PromoServer;

namespace {

// A loopback port nobody listens on.
int closedPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // Port 0 makes the system pick a free port, which getsockname then reads back. The socket
    // never listens and is closed at once, so a connection to that port is refused.
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

class HttpLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::reset();
        ASSERT_TRUE(server.start());
    }
    void TearDown() override {
        Http::cancelAll();
        server.stop();
        Engine::reset();
    }
    PromoServer server;
};

struct BrokenReply {
    const char* name;
    // A function rather than a string, so the address is made when the case's turn comes;
    // closedPort() thus picks its port just before it is used.
    std::function<std::string(const PromoServer&)> url;
    const char* logged;  // fragment of the one log line
    double boundSeconds; // the transfer has ended within this
    HttpLimits limits;
};

HttpLimits tight() {
    HttpLimits l;
    l.maxBytes = 256 * 1024;
    // Less than 100 bytes a second for one second ends a transfer. The reply of one byte a second
    // is therefore cut after about 1 s, within its bound of 1 + 1.
    l.lowSpeedBytesPerSecond = 100;
    l.lowSpeedSeconds = 1;
    l.connectTimeoutMs = 1000;
    l.maxRedirects = 3;
    return l;
}

} // namespace

TEST_F(HttpLoopback, AGoodReplyArrivesThroughTheFrameLoop) {
    auto t = Http::get(server.root() + "prod_Android/registernewappid?AppID=x");
    EXPECT_FALSE(t->finished());
    ASSERT_TRUE(pumpUntil([&] { return t->finished(); }).done);
    EXPECT_TRUE(t->succeeded());
    EXPECT_EQ(t->status(), 200);
    EXPECT_EQ(t->body(), "1");
}

TEST_F(HttpLoopback, EveryBrokenReplyEndsAsAFailureWithinItsBoundAndNeverHoldsAFrame) {
    const BrokenReply cases[] = {
        {"huge chunked reply", [](const PromoServer& s) { return s.root() + "case/huge"; }, "byte cap", 5, tight()},
        {"one byte a second", [](const PromoServer& s) { return s.root() + "case/drip"; }, "failed", 1 + 1, tight()},
        {"no headers", [](const PromoServer& s) { return s.rawUrl("noheaders"); }, "failed", 3, tight()},
        {"redirect loop", [](const PromoServer& s) { return s.root() + "case/loop"; }, "too many redirects", 3,
         tight()},
        {"redirect to file:", [](const PromoServer& s) { return s.root() + "case/tofile"; }, "not http or https", 3,
         tight()},
        {"wrong status", [](const PromoServer& s) { return s.root() + "case/status"; }, "status 500", 3, tight()},
        {"binary garbage", [](const PromoServer& s) { return s.rawUrl("garbage"); }, "failed", 3, tight()},
        {"empty reply", [](const PromoServer& s) { return s.rawUrl("empty"); }, "failed", 3, tight()},
        {"connection refused",
         [](const PromoServer&) { return "http://127.0.0.1:" + std::to_string(closedPort()) + "/"; }, "failed", 1 + 1,
         tight()},
        {"closed mid-reply", [](const PromoServer& s) { return s.rawUrl("cut"); }, "failed", 3, tight()},
    };
    for (const BrokenReply& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Log::setQuiet(true);
        auto t = Http::get(c.url(server), c.limits);
        // The 10 s deadline lies beyond the largest bound of 5 s, so a transfer that is merely
        // late fails on its bound and not as one that never ended.
        const auto run = pumpUntil([&] { return t->finished(); }, 10);
        Log::setQuiet(false);
        ASSERT_TRUE(run.done) << "still running after " << run.seconds << " s";
        EXPECT_FALSE(t->succeeded());
        EXPECT_LE(run.seconds, c.boundSeconds);
        // Only the time inside Engine::frame is counted, not the wait on sockets between frames,
        // so a blocking call within a frame would show here.
        EXPECT_LT(run.longestFrameMs, 100.0);
        EXPECT_LE(t->body().size(), c.limits.maxBytes);
        EXPECT_EQ(log.count("HTTP GET"), 1);
        EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "" : log.lines().back().text);
        // The handle t is still held, so the finished transfer has to leave the active list by
        // itself.
        EXPECT_EQ(Http::activeCount(), 0u);
        RecordProperty(std::string(c.name) + " ms",
                       std::to_string(run.seconds * 1000) + " longest frame ms " + std::to_string(run.longestFrameMs));
    }
    // The loop was cut at the limit: the first request and three redirects.
    EXPECT_EQ(server.count("case/loop"), 4);
}

TEST_F(HttpLoopback, AddressesOtherThanHttpOrHttpsAreRefusedBeforeAnyTransfer) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "", "-http://x/",
                            "http://127.0.0.1/a b", "http://127.0.0.1/a\r\nHost: x"}) {
        SCOPED_TRACE(url);
        LogCapture log;
        Log::setQuiet(true);
        auto t = Http::get(url);
        Log::setQuiet(false);
        // No frame has run since get(), so the refusal is already complete when the handle is
        // returned.
        EXPECT_TRUE(t->finished());
        EXPECT_FALSE(t->succeeded());
        EXPECT_EQ(log.count("HTTP GET"), 1);
        EXPECT_EQ(Http::activeCount(), 0u);
    }
    // The scheme is matched without regard to case: only the first four letters of the address
    // change.
    auto upper = Http::get(server.root().replace(0, 4, "HTTP") + "prod/getisadenabledfromappid?AppID=x");
    ASSERT_TRUE(pumpUntil([&] { return upper->finished(); }).done);
    EXPECT_TRUE(upper->succeeded());
}

TEST_F(HttpLoopback, ATransferNobodyHoldsAnyMoreIsDropped) {
    server.hold("registernewappid");
    auto t = Http::get(server.root() + "prod_Android/registernewappid?AppID=x");
    // Waits until the server has counted the request, so the transfer is really under way, with
    // its reply held back, when the handle goes.
    ASSERT_TRUE(pumpUntil([&] { return server.count("registernewappid") == 1; }).done);
    EXPECT_EQ(Http::activeCount(), 1u);
    t.reset();
    // One poll is enough to drop it; no frame runs and no reply is awaited.
    Http::poll();
    EXPECT_EQ(Http::activeCount(), 0u);
    server.release("registernewappid");
}
