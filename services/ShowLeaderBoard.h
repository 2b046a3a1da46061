#pragma once
// The leaderboard button. It logs its press, and once the player is signed
// in it also opens the games service's leaderboard screen, so that the
// button is not dead on a desktop.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace spin {

class ShowLeaderBoard : public Component {
public:
    // Binds ShowLeaderBoardInfo to the click of the button on this object.
    void awake() override;
    void onDestroy() override;

    void ShowLeaderBoardInfo();

private:
    Subscription click_;
    bool bound_ = false;
};

} // namespace spin
