#pragma once
// The home view's own controls, laid over the level interface's home canvas:
// the balance pill, the three upgrade cards, the roster button, the offline
// earnings pop-up and the daily reward panel with its seven day tiles. Also
// builds the process-wide offline-time keeper and the day-streak tracker.
#include "platform/core/Prefab.h"

namespace spin {

class Button;
class GameObject;
class Transform;

// Builds everything under `homeCanvas`; Play is rebound to the home screen's
// start of a run.
void buildHomeView(Transform& homeCanvas, Button* playButton);

// One day tile of the reward panel, as the panel instantiates it.
GameObject* makeDailyRewardTile();

// Names of the home view's buttons, for the harness's click(name).
namespace homeButtons {
constexpr const char* BUY_SPEED = "BuySpeedButton";
constexpr const char* BUY_BOOST = "BuyBoostButton";
constexpr const char* BUY_EARNING = "BuyEarningButton";
constexpr const char* OFFLINE_COLLECT = "OfflineCollectButton";
constexpr const char* OFFLINE_DOUBLE = "OfflineDoubleButton";
constexpr const char* DAILY_CLAIM = "ClaimButton";
} // namespace homeButtons

} // namespace spin
