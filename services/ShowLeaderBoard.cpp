/*
 * Ties the button's click to the games service's leaderboard screen, using the sign-in state and
 * identifier that LocalGCManager holds.
 */
#include "services/ShowLeaderBoard.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/GamesService.h"
#include "platform/ui/Button.h"
#include "services/LocalGCManager.h"

namespace spin {

void ShowLeaderBoard::awake() {
    Button* button = gameObject().getComponent<Button>();
    if (!button) return;
    click_ = button->onClick.subscribe([this] { ShowLeaderBoardInfo(); });
    bound_ = true;
}

void ShowLeaderBoard::onDestroy() {
    if (!bound_) return;
    click_.reset();
    bound_ = false;
}

void ShowLeaderBoard::ShowLeaderBoardInfo() {
    Log::info("Show");
    // Both values are static, so no LocalGCManager instance is needed here.
    if (LocalGCManager::IsAuthenticated) GamesService::current().showLeaderboardUI(LocalGCManager::LEADERBOARD_ID);
}

} // namespace spin
