/*
 * Checks that text given for renderScale is either stored as a number or refused, with an error
 * logged and the previous value kept.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"

using namespace spin;

TEST(RenderScaleSetting, TakesAFractionFromAQuarterToOneAndRefusesTheRest) {
    Settings s;
    EXPECT_TRUE(s.set("renderScale", "0.6"));
    EXPECT_FLOAT_EQ(s.renderScale, 0.6f);
    EXPECT_TRUE(s.set("renderScale", "1"));
    EXPECT_FLOAT_EQ(s.renderScale, 1.0f);
    LogCapture log;
    Log::setQuiet(true);
    for (const char* bad : {"0.2", "1.5", "", "half", "0.5x", "nan", "-0.5"})
        EXPECT_FALSE(s.set("renderScale", bad)) << bad;
    Log::setQuiet(false);
    // Seven bad strings, so one logged error for each.
    EXPECT_EQ(log.errorCount(), 7);
    EXPECT_FLOAT_EQ(s.renderScale, 1.0f) << "a refused value leaves the setting alone";
}
