#pragma once
// The unlock tracker: once a second it applies the unlock rule to every
// locked top and, when one has reached its target, marks it unlocked in play
// and asks the notification canvas for its banner. One banner at a time, with
// at least a second between two.
#include "platform/core/Component.h"
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"

namespace spin {

class PlayerData;

class NotificationHandler : public Component {
public:
    static inline Ref<NotificationHandler> instance;
    // A top was unlocked in play: its data and roster index.
    static inline Event<PlayerData*, int> ShowGamePlayNotification;
    // Set while the unlock alert is up: the tracker skips its checks.
    static inline Static<bool> stopCheckingNotification{false};

    int current_X_Value = 0;
    int isNotificationInProgress = 0; // 0 none, 1 an unlock banner, -1 a day banner
    bool trackingInProgress = false;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // The once-a-second check over the roster.
    void TrackStatus();
    // Unlocks roster index `i` when its progress has reached the target.
    void CheckPlayerStats(int i);
    void UnlockNewPlayer(int indx);

private:
    void onSceneLoaded();

    Subscription sceneListener_;
    Subscription completeListener_;
    bool listensToScenes_ = false;
    bool listensToBanner_ = false;
};

} // namespace spin
