#include "platform/core/WallClock.h"

#include <ctime>
#include <utility>

#include "platform/core/Statics.h"

namespace spin {
namespace {
Static<std::function<DateTime()>>& source() {
    static Static<std::function<DateTime()>> s{};
    return s;
}

// The time zone is read from disk on the first local time asked for; reading
// it at start-up keeps that out of whichever frame first reads the clock.
const bool zoneRead = (tzset(), true);
} // namespace

DateTime WallClock::systemNow() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return DateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                    local.tm_sec > 59 ? 59 : local.tm_sec); // a leap second reads as :59
}

DateTime WallClock::now() {
    const auto& s = source().get();
    return s ? s() : systemNow();
}

void WallClock::setSource(std::function<DateTime()> s) {
    source() = std::move(s);
}

void WallClock::setFixed(const DateTime& fixed) {
    setSource([fixed] { return fixed; });
}

} // namespace spin
