#include "platform/core/WallClock.h"

#include <ctime>
#include <utility>

#include "platform/core/Statics.h"

namespace spin {
namespace {
Static<std::function<WallTime()>>& source() {
    static Static<std::function<WallTime()>> s{};
    return s;
}

// The time zone is read from disk on the first local time asked for; reading
// it at start-up keeps that out of whichever frame first reads the clock.
const bool zoneRead = (tzset(), true);
} // namespace

WallTime WallClock::systemRead() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return {static_cast<long long>(t), static_cast<int>(local.tm_gmtoff)};
}

WallTime WallClock::read() {
    const auto& s = source().get();
    return s ? s() : systemRead();
}

void WallClock::setSource(std::function<WallTime()> s) {
    source() = std::move(s);
}

void WallClock::setFixed(const WallTime& fixed) {
    setSource([fixed] { return fixed; });
}

} // namespace spin
