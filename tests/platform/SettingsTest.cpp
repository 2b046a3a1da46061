/*
 * Checks the order in which settings override each other (defaults, environment, then explicit set
 * calls) and that an engine reset restores the shared record.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"

using namespace spin;

TEST(SettingsRecord, EnvironmentThenCommandLineOverrideDefaults) {
    Settings s;
    EXPECT_FALSE(s.simulateNoNetwork);
    setenv("SPIN_PROMO_BASE_URL", "http://127.0.0.1:9/", 1);
    setenv("SPIN_SIMULATE_NO_NETWORK", "yes", 1);
    s.applyEnvironment();
    // The variables belong to the whole process, so they go as soon as they are read; s keeps the
    // values.
    unsetenv("SPIN_PROMO_BASE_URL");
    unsetenv("SPIN_SIMULATE_NO_NETWORK");
    EXPECT_EQ(s.promoBaseUrl, "http://127.0.0.1:9/");
    EXPECT_TRUE(s.simulateNoNetwork);
    EXPECT_TRUE(s.set("simulateNoNetwork", "off"));
    EXPECT_FALSE(s.simulateNoNetwork);

    LogCapture log;
    Log::setQuiet(true);
    EXPECT_FALSE(s.set("noSuchKey", "1"));
    EXPECT_FALSE(s.set("pauseOnFocusLoss", "maybe"));
    Log::setQuiet(false);
    EXPECT_EQ(log.errorCount(), 2);
    EXPECT_TRUE(s.pauseOnFocusLoss) << "a refused value leaves the default";
}

TEST(SettingsRecord, EngineResetRestoresTheProcessRecordToItsDefaults) {
    Settings::current().set("simulateNoNetwork", "on");
    Settings::current().set("promoBaseUrl", "http://127.0.0.1:9/");
    Engine::reset();
    EXPECT_FALSE(Settings::current().simulateNoNetwork);
    // Compared with a newly built record, so the test need not repeat the default address.
    EXPECT_EQ(Settings::current().promoBaseUrl, Settings{}.promoBaseUrl);
}
