#include "platform/services/Analytics.h"

#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace spin {
namespace {
struct AnalyticsState {
    std::string path;
    std::vector<ProgressionEvent> sent;
    bool warned = false;
};
AnalyticsState& state() {
    static AnalyticsState s;
    return s;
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
    s.sent.push_back({status, std::string(name)});
    if (s.path.empty()) return;
    std::FILE* f = std::fopen(s.path.c_str(), "a");
    if (!f) {
        if (!s.warned) Log::error("Analytics: cannot append to " + s.path + "; events are kept in memory only");
        s.warned = true;
        return;
    }
    auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    nlohmann::json line = {{"time_ms", now}, {"status", toString(status)}, {"name", std::string(name)}};
    std::string text = line.dump() + "\n";
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

const std::vector<ProgressionEvent>& Analytics::sent() { return state().sent; }
void Analytics::clear() { state().sent.clear(); }

} // namespace spin
