#pragma once
// The games service's screens as the local service draws them: the best
// scores of the leaderboard and the list of crowns with their progress, each
// a dimmed overlay with a close button; and the home view's three buttons
// that lead to them and to the store page.
#include <string>

#include "platform/services/LocalGamesService.h"

namespace spin {

class Transform;

// Opens one of the screens over the current scene (closing any open one).
void showGamesScreen(GamesScreen screen, const std::string& leaderboardId);

// The leaderboard, achievements and rate buttons, under the home canvas.
void buildServiceButtons(Transform* homeCanvas);

namespace gamesScreens {
constexpr const char* SCREEN = "GamesScreen";
constexpr const char* CLOSE = "GamesScreenClose";
constexpr const char* LEADERBOARD_BUTTON = "LeaderboardButton";
constexpr const char* ACHIEVEMENTS_BUTTON = "AchievementsButton";
constexpr const char* RATE_BUTTON = "RateButton";
} // namespace gamesScreens

} // namespace spin
