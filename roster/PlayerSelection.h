#pragma once
// One item of the selection grid. When it starts it applies the unlock rule
// to its top (a target met since the last visit shows as new), and a tap on
// it either opens the alert with the top's target and progress (locked) or
// selects the top and stores the choice.
#include "platform/core/Event.h"
#include "roster/PlayerSelectionData.h"

namespace spin {

class PlayerSelection : public PlayerSelectionData {
public:
    // The selected top changed: every item refreshes its look.
    static inline Event<> OnPlayerSelection;
    // An item was tapped: its data, progress, model and whether it is locked.
    static inline Event<PlayerData*, int, GameObject*, bool> OnUnlockButtonPressed;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // The item was tapped (its unlock button or its portrait).
    void ShowLockedPlayerAlert();
    // The select toggle changed to `res`.
    void SelectPlayer(bool res);
    // Listener of OnPlayerSelection.
    void OnPlayerSelect();

private:
    int status() const;
    void showBackground(int index);
    void hideControls();
    // Shows the locked look (lock, silhouette, goal) or the top's own model and portrait.
    void showLocked(bool locked);

    Subscription selectionListener_;
};

} // namespace spin
