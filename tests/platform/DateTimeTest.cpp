// Calendar arithmetic of the wall clock's readings and the replaceable clock.
#include <gtest/gtest.h>

#include <ctime>
#include <optional>

#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/WallClock.h"

using namespace spin;

TEST(DateTime, CalendarDaysBetweenDatesCountMonthsYearsAndLeapDays) {
    struct Case {
        DateTime from, to;
        long long days;
    };
    // Day counts are signed. The last row is 56 years of 365 days (20440), 14 leap days from 1972
    // to 2024, and 68 days from 1 January to 10 March 2026: 20522.
    const Case cases[] = {
        {{2026, 1, 31}, {2026, 2, 1}, 1},     {{2026, 1, 30}, {2026, 2, 5}, 6},
        {{2024, 2, 28}, {2024, 3, 1}, 2},                                       // leap year
        {{2023, 2, 28}, {2023, 3, 1}, 1},     {{2100, 2, 28}, {2100, 3, 1}, 1}, // not a leap year
        {{2000, 2, 28}, {2000, 3, 1}, 2},                                       // a leap year after all
        {{2026, 12, 31}, {2027, 1, 1}, 1},    {{2026, 3, 10}, {2026, 3, 9}, -1},
        {{1970, 1, 1}, {2026, 3, 10}, 20522},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.to.dayNumber() - c.from.dayNumber(), c.days) << c.from.toText() << " -> " << c.to.toText();
        // Adding the count has to lead back to the target, so addDays must take negative counts
        // too, as in the row from 10 to 9 March.
        EXPECT_EQ(c.from.addDays(c.days).toText(), c.to.toText()) << c.from.toText() << " + " << c.days;
    }
    // Differences cancel a constant offset, so the zero point of the day numbers needs a check of
    // its own.
    EXPECT_EQ(DateTime(1970, 1, 1).dayNumber(), 0);
}

TEST(DateTime, SecondsBetweenReadingsSpanTheWholeDateTime) {
    EXPECT_EQ(DateTime(2026, 2, 1, 1, 0, 0).totalSeconds() - DateTime(2026, 1, 31, 23, 0, 0).totalSeconds(), 7200);
    EXPECT_EQ(DateTime(2027, 1, 1, 0, 0, 5).totalSeconds() - DateTime(2026, 12, 31, 23, 59, 55).totalSeconds(), 10);
    EXPECT_LT(DateTime(2026, 3, 10, 10, 0, 1), DateTime(2026, 3, 10, 10, 0, 2));
    EXPECT_LT(DateTime(2025, 12, 31, 23, 59, 59), DateTime(2026, 1, 1, 0, 0, 0));
}

TEST(DateTime, TextFormReadsBackAndAnythingElseIsRefused) {
    const DateTime t(2026, 3, 10, 7, 5, 9);
    EXPECT_EQ(t.toText(), "2026-03-10 07:05:09");
    const std::optional<DateTime> back = DateTime::parse(t.toText());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, t);
    // Parsing holds to the exact form toText writes: a one-digit month, hour 24, a T as separator
    // or a trailing space is enough to refuse a text, and so is a date that does not exist.
    for (const char* bad : {"", "2026-03-10", "2026-3-10 07:05:09", "2026-02-30 10:00:00", "2026-03-10 24:00:00",
                            "2026-03-10T07:05:09", "20x6-03-10 07:05:09", "2026-03-10 07:05:09 "})
        EXPECT_FALSE(DateTime::parse(bad).has_value()) << '"' << bad << '"';
    // The constructor takes impossible dates without complaint; valid() is what tells them apart.
    EXPECT_FALSE(DateTime(2026, 13, 1).valid());
    EXPECT_FALSE(DateTime(2026, 4, 31).valid());
    EXPECT_TRUE(DateTime(2024, 2, 29).valid());
}

TEST(WallClock, ATestSourceIsReadUntilTheEngineResets) {
    WallClock::setFixed(DateTime(2031, 7, 4, 12, 0, 0), 2 * 3600);
    EXPECT_EQ(WallClock::now(), DateTime(2031, 7, 4, 12, 0, 0));
    // The fixed time is local, so UTC is 12:00 less the offset of 7200 seconds.
    EXPECT_EQ(WallClock::read().utc, DateTime(2031, 7, 4, 10, 0, 0).totalSeconds()) << "two hours ahead of UTC";
    int reads = 0;
    WallClock::setSource([&] {
        ++reads;
        return WallTime{0, -3600};
    });
    // Instant 0 in a zone one hour behind UTC is 23:00 on the day before, and one now() asks the
    // source once.
    EXPECT_EQ(WallClock::now(), DateTime(1969, 12, 31, 23, 0, 0));
    EXPECT_EQ(reads, 1);
    Engine::reset();
    // The two clocks are read one after the other and may fall in different seconds, hence the
    // slack.
    const long long apart = WallClock::read().utc - WallClock::systemRead().utc;
    EXPECT_LE(apart < 0 ? -apart : apart, 2) << "back on the system clock";
    EXPECT_EQ(reads, 1);
}

TEST(WallClock, TheSystemReadingsLocalTimeIsItsInstantPlusItsZoneOffset) {
    const WallTime t = WallClock::systemRead();
    const std::time_t instant = static_cast<std::time_t>(t.utc);
    std::tm local{};
    localtime_r(&instant, &local);
    EXPECT_EQ(t.local(), DateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                  local.tm_sec));
}

TEST(DateTime, SecondsReadBackIntoTheSameTimeOnBothSidesOf1970) {
    const DateTime cases[] = {{1970, 1, 1, 0, 0, 0},
                              {1969, 12, 31, 23, 59, 59},
                              {2024, 2, 29, 13, 7, 1},
                              {1926, 3, 28, 2, 30, 0},
                              {2127, 1, 5, 4, 18, 0}};
    // One second before 1970 is -1, which is day -1 and second 86399. Division rounding toward
    // zero would put it in day 0.
    for (const DateTime& c : cases) EXPECT_EQ(DateTime::fromSeconds(c.totalSeconds()), c) << c.toText();
}
