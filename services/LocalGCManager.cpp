#include "services/LocalGCManager.h"

#include "platform/core/Log.h"

namespace spin {

void LocalGCManager::ReportScore(std::int64_t score, const std::string& leaderboardID) {
    if (!IsAuthenticated) {
        Log::info("Failed: User not authenticated!");
        return;
    }
    // Sign-in, and with it a games service to report to, comes with the
    // leaderboard feature; until then no report can succeed.
    Log::info("Failed to report score");
}

} // namespace spin
