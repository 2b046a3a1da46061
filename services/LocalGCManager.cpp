/*
 * Signs the player in and passes scores to the games service. start requests the sign-in, the
 * answer comes back through ProcessAuthentication, and success sets the static IsAuthenticated
 * that ReportScore checks before sending. That flag is not tied to one component, so a later copy
 * starting after a success does not sign in again.
 */
#include "services/LocalGCManager.h"

#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/services/Device.h"

namespace spin {

bool LocalGCManager::platformSignsIn() {
    if (Device::platform() != DevicePlatform::Desktop) return true;
    return Settings::current().gamesSignIn;
}

std::string LocalGCManager::userReport(const GamesPlayer& player) {
    return "Username: " + player.userName + "\nUser ID: " + player.id +
           "\nIsUnderage: " + (player.underage ? "true" : "false");
}

void LocalGCManager::awake() {
    instance = this;
    // Copied into a static so the leaderboard button can read the identifier without holding an
    // instance.
    LEADERBOARD_ID = leaderBoardId;
}

void LocalGCManager::start() {
    instance = this;
    LEADERBOARD_ID = leaderBoardId;
    if (!IsAuthenticated && platformSignsIn()) {
        // The callback keeps a handle instead of a bare this, because the answer may come after
        // this component is destroyed; the handle then tests false.
        Ref<LocalGCManager> self = this;
        GamesService::current().authenticate([self](bool ok) {
            if (self) self->ProcessAuthentication(ok);
        });
    }
    Log::info("LeaderboardId : " + LEADERBOARD_ID.get());
}

void LocalGCManager::onDestroy() {
    // A newer copy may already have taken over instance, and its handle must survive the old one's
    // destruction.
    if (instance.get() == this) instance.reset();
}

void LocalGCManager::ProcessAuthentication(bool success) {
    if (!success) {
        Log::info("Authentication failed");
        return;
    }
    IsAuthenticated = true;
    GamesService& service = GamesService::current();
    Log::info("Authentication successful");
    Log::info(userReport(service.localPlayer()));
    m_Leaderboard = Leaderboard{LEADERBOARD_ID.get(), {}};
    Ref<LocalGCManager> self = this;
    service.loadScores(m_Leaderboard.id, [self](const Leaderboard& board) {
        if (!self) return;
        self->m_Leaderboard = board;
        Log::info("Received " + std::to_string(board.scores.size()) + " scores");
        for (const LeaderboardScore& s : board.scores)
            Log::info(std::to_string(s.rank) + ". " + std::to_string(s.value) + " " + s.userName + " " + s.date);
    });
}

void LocalGCManager::ReportScore(std::int64_t score, const std::string& leaderboardID) {
    if (!IsAuthenticated) {
        Log::info("Failed: User not authenticated!");
        return;
    }
    GamesService::current().reportScore(score, leaderboardID, [](bool ok) {
        Log::info(ok ? "Reported score successfully" : "Failed to report score");
    });
}

} // namespace spin
