#include "services/Achievement.h"

#include "platform/core/Log.h"

namespace spin {

void Achievement::ReportProgress(const std::string& id, std::int64_t progress) {
    if (!IsAuthenticated) {
        Log::info("Failed: User not authenticated!");
        return;
    }
    // Sign-in, and with it a games service to report to, comes with the
    // achievements feature; until then no report can succeed.
    Log::info("Failed to report score");
}

} // namespace spin
