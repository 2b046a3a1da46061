#pragma once
// The selection screen's alert panel: pops in when an item is tapped and shows
// the top's name and portrait, and either its unlock target with a progress
// bar (locked) or that it can be taken (unlocked).
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace spin {

class GameObject;
class PlayerData;
class RawImage;
class RectTransform;
class Text;
class Transform;

class PlayerUnlockHandler : public Component {
public:
    Ref<Text> text_heading;
    Ref<Text> text_discription;
    Ref<Text> text_discription_mission;
    Ref<Text> text_stats;
    Ref<RectTransform> percentageBar; // its horizontal scale is the progress; its parent is the bar frame
    Ref<RectTransform> unlockAlert;   // its first child is the panel that pops in
    Ref<RawImage> selectedPlayerImage;
    Ref<Transform> disPlayPlayerRef;
    Ref<GameObject> playerToUnlock; // not used

    void awake() override;
    void onDestroy() override;

    // Listener of PlayerSelection::OnUnlockButtonPressed.
    void OnUnlockButtonPressed(PlayerData* playerData, int currentValue, GameObject* player, bool isLocked);
    // Closes the panel (it stays active at zero width).
    void DeActiveAlert();

private:
    Transform* panel() const;

    Subscription listener_;
};

} // namespace spin
