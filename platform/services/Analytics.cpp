#include "platform/services/Analytics.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/core/WallClock.h"

namespace spin {
namespace {
struct AnalyticsState {
    std::string path;
    std::vector<ProgressionEvent> sent;
    bool warned = false;
};
AnalyticsState& state() {
    static AnalyticsState s;
    static const bool registered = (Statics::registerReset([] { s = AnalyticsState{}; }), true);
    (void)registered;
    return s;
}

// Appends one line; false when any of it did not reach the file (a full disk).
bool append(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && written;
}
} // namespace

const char* toString(ProgressionStatus s) {
    switch (s) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
    }
    return "?";
}

void Analytics::setFile(const std::string& path) {
    state().path = path;
    state().warned = false;
}

void Analytics::progression(ProgressionStatus status, std::string_view name) {
    auto& s = state();
    // Only the latest events are kept in memory (the file has them all): a list
    // of every event grew without end over a long session.
    if (s.sent.size() >= 2 * Analytics::keptInMemory)
        s.sent.erase(s.sent.begin(), s.sent.end() - static_cast<std::ptrdiff_t>(Analytics::keptInMemory - 1));
    s.sent.push_back({status, std::string(name)});
    if (s.path.empty()) return;
    const long long now = WallClock::read().utc * 1000;
    nlohmann::json line = {{"time_ms", now}, {"status", toString(status)}, {"name", std::string(name)}};
    // A name that is not valid UTF-8 is written with U+FFFD in place of its bad bytes (dump would throw).
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (append(s.path, text)) {
        s.warned = false;
        return;
    }
    if (!s.warned) Log::error("Analytics: cannot append to " + s.path + "; events are kept in memory only");
    s.warned = true;
}

const std::vector<ProgressionEvent>& Analytics::sent() {
    return state().sent;
}
void Analytics::clear() {
    state().sent.clear();
}

} // namespace spin
