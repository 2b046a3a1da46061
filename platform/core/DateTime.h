#pragma once
// A local calendar date and time of day, as the wall clock reads it. The
// arithmetic treats it as a naive civil time (no time zone, no daylight
// saving): differences are what the two readings' fields say, the same on
// every machine, so stored readings compare the same wherever they are read.
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace spin {

class DateTime {
public:
    int year = 1970;
    int month = 1; // 1 to 12
    int day = 1;   // 1 to the month's length
    int hour = 0;
    int minute = 0;
    int second = 0;

    DateTime() = default;
    DateTime(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
        : year(y), month(mo), day(d), hour(h), minute(mi), second(s) {}

    // All fields in range: a real calendar date (leap years counted) and a time of day.
    bool valid() const;
    // Days since 1 January 1970 of this date (negative before it); the time is ignored.
    long long dayNumber() const;
    // Seconds since 1970-01-01 00:00:00 of this naive time.
    long long totalSeconds() const;
    // The same time of day `days` calendar days later (earlier when negative).
    DateTime addDays(long long days) const;
    // The naive time `seconds` after 1970-01-01 00:00:00 (totalSeconds() read back).
    static DateTime fromSeconds(long long seconds);

    // "YYYY-MM-DD HH:MM:SS".
    std::string toText() const;
    // Reads toText()'s form back; nothing for any other text or an invalid date.
    static std::optional<DateTime> parse(std::string_view text);

    static int daysInMonth(int year, int month);

    // Chronological order.
    auto operator<=>(const DateTime& o) const = default; // NOLINT(modernize-use-nullptr): a false report on = default
};

} // namespace spin
