#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/DeviceId.h"
#include "platform/services/UrlOpener.h"

using namespace spin;

TEST(DeviceIdentifier, IsMadeOnceAndKeptInThePreferences) {
    Engine::reset();
    Prefs::close();
    const std::string id = DeviceId::get();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(DeviceId::get(), id);
    EXPECT_EQ(Prefs::getString(DeviceId::key), id);

    // A damaged stored value is replaced, not sent.
    Prefs::setString(DeviceId::key, "../x y");
    const std::string fresh = DeviceId::get();
    EXPECT_EQ(fresh.size(), 32u);
    EXPECT_NE(fresh, id);
    EXPECT_EQ(Prefs::getString(DeviceId::key), fresh);
    Prefs::close();
}

TEST(UrlOpening, OnlyPlainWebAddressesReachTheSystem) {
    Engine::reset();
    UrlOpener::setLaunchEnabled(false);
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=a.b", true},
        {"http://example.com/x%20y", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-https://x/", false},
        {"https://x/ --new-window", false},
        {"https://x/\"quoted\"", false},
        {"https://x/'$(id)'", false},
        {"https://x/\n", false},
        {"", false},
    };
    LogCapture log;
    Log::setQuiet(true);
    for (const Case& c : cases) EXPECT_EQ(UrlOpener::open(c.url), c.opened) << c.url;
    Log::setQuiet(false);
    EXPECT_EQ(UrlOpener::requested().size(), std::size(cases));
    EXPECT_EQ(log.count("Not opening"), 8);
    Engine::reset();
    EXPECT_TRUE(UrlOpener::requested().empty());
}
