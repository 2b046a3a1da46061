/*
 * Converts between calendar fields and a plain day or second count, so that date arithmetic
 * becomes integer arithmetic. Both directions work in 400-year eras whose years begin in March,
 * and the public methods build on that pair. Parsing checks the text's shape first and the field
 * ranges afterwards.
 */
#include "platform/core/DateTime.h"

#include <cstdio>

namespace spin {
namespace {

bool isLeap(long long y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar
// (H. Hinnant's days_from_civil).
long long daysFromCivil(long long y, int m, int d) {
    // January and February count as the end of the previous year, so a leap day is the last day of
    // its year and shifts no later month.
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years: -1 gives era -1, not 0.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days. For 1970-01-01, y is 1969, era 4, yoe 369 and doy 306, so doe is
    // 135080 and 584388 + 135080 - 719468 gives 0.
    return era * 146097 + doe - 719468;
}

void civilFromDays(long long z, long long& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // Leap days are taken out before dividing by 365. On the era's last day, 146096, this is
    // (146096 - 100 + 4 - 1) / 365 = 399, not a 401st year.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

} // namespace

int DateTime::daysInMonth(int y, int m) {
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return m == 2 && isLeap(y) ? 29 : lengths[m - 1];
}

bool DateTime::valid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month) &&
           hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

long long DateTime::dayNumber() const {
    return daysFromCivil(year, month, day);
}

long long DateTime::totalSeconds() const {
    return dayNumber() * 86400LL + hour * 3600LL + minute * 60LL + second;
}

DateTime DateTime::addDays(long long days) const {
    long long y = 0;
    DateTime out = *this;
    civilFromDays(dayNumber() + days, y, out.month, out.day);
    out.year = static_cast<int>(y);
    return out;
}

DateTime DateTime::fromSeconds(long long seconds) {
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    // Division truncates toward zero, so times before 1970 borrow a day: -1 becomes day -1 and
    // second 86399, which is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        days -= 1;
    }
    const int secondOfDay = static_cast<int>(rest);
    return DateTime(1970, 1, 1, secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60).addDays(days);
}

std::string DateTime::toText() const {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

std::optional<DateTime> DateTime::parse(std::string_view text) {
    // Exactly "dddd-dd-dd dd:dd:dd".
    static constexpr std::string_view shape = "dddd-dd-dd dd:dd:dd";
    if (text.size() != shape.size()) return std::nullopt;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == 'd' ? !digit : text[i] != shape[i]) return std::nullopt;
    }
    auto number = [&](std::size_t at, std::size_t len) {
        int v = 0;
        for (std::size_t i = at; i < at + len; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    DateTime t(number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2));
    // The shape check lets through digits such as month 13 or 30 February; the range check rejects
    // them.
    if (!t.valid()) return std::nullopt;
    return t;
}

} // namespace spin
