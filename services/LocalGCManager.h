#pragma once
// Sign-in and the leaderboard of the games service. Only the score report the
// score keeper makes is here; sign-in is completed by its own feature later.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"

namespace spin {

class LocalGCManager : public Component {
public:
    static inline Ref<LocalGCManager> instance;
    static inline Static<std::string> LEADERBOARD_ID{std::string{}};
    static inline Static<bool> IsAuthenticated{false};

    std::string leaderBoardId = "id"; // the leaderboard's identifier in the games service

    void awake() override {
        instance = this;
        LEADERBOARD_ID = leaderBoardId;
    }

    // Reports `score` to the leaderboard; not signed in, it logs
    // "Failed: User not authenticated!" and stops.
    void ReportScore(std::int64_t score, const std::string& leaderboardID);
};

} // namespace spin
