#pragma once
// Sign-in and achievements of the games service: the crowns won on boss
// levels are reported here as achievement progress. Like the leaderboard,
// nothing is reported before sign-in, and nothing is kept for later.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"
#include "platform/services/GamesService.h"

namespace spin {

class Achievement : public Component {
public:
    static inline Ref<Achievement> instance;
    static inline Static<bool> IsAuthenticated{false};

    std::vector<std::string> acheivementsID;   // achievement identifiers in the games service
    std::vector<GameAchievement> achievements; // the service's achievement objects, same length

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Reports `progress` percent for `id`; not signed in, it logs
    // "Failed: User not authenticated!" and stops.
    void ReportProgress(const std::string& id, std::int64_t progress);

    // One answer of the service as logged: "No achievements returned", or the count and every entry.
    static std::vector<std::string> describeLoaded(const std::vector<GameAchievement>& loaded);

private:
    void ProcessAuthentication(bool success);
    void SetupAchievements();
};

} // namespace spin
