#pragma once
// Sign-in and the leaderboard of the games service: signs the player in once
// per run of the game, loads the leaderboard's scores and reports each new
// best score. Reports made before sign-in completes are refused, not kept.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"
#include "platform/services/GamesService.h"

namespace spin {

class LocalGCManager : public Component {
public:
    static inline Ref<LocalGCManager> instance;
    static inline Static<std::string> LEADERBOARD_ID{std::string{}};
    static inline Static<bool> IsAuthenticated{false};

    std::string leaderBoardId = "id"; // the leaderboard's identifier in the games service
    Leaderboard m_Leaderboard;        // the service's leaderboard, once signed in

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Reports `score` to the leaderboard; not signed in, it logs
    // "Failed: User not authenticated!" and stops.
    void ReportScore(std::int64_t score, const std::string& leaderboardID);

    // Whether this platform signs in to its games service (phones; the
    // desktop too unless the gamesSignIn setting is off).
    static bool platformSignsIn();
    // The sign-in report both games-service components log.
    static std::string userReport(const GamesPlayer& player);

private:
    void ProcessAuthentication(bool success);
};

} // namespace spin
