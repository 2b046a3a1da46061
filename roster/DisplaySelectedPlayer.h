#pragma once
// The home view's roster corner: a model of the selected top, drawn by the
// notification camera, and a badge with the number of tops unlocked but never
// chosen that wiggles from side to side while there are any.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class PlayerList;
class Text;
class Transform;
class GameObject;

class DisplaySelectedPlayer : public Component {
public:
    Ref<PlayerList> playerList; // the roster the model is taken from; the shared one when not set
    int selectedPlayer = 0;
    Ref<Transform> spawnPoint;          // the model's parent (its parent), place and scale
    Ref<Text> text_displayNewCharacter; // the badge's text; its parent is the badge
    int totalNewPlayers = 0;
    float effDelay = 0.5f; // the first wiggle's delay and duration
    float dur = 1.0f;
    Ref<GameObject> model; // the model placed at awake

    void awake() override;
    void start() override;

    void ShakeEffectRight();
    void ShakeEffectLeft();

private:
    Transform* badge() const;
    void shake(float fromDegrees, bool thenLeft);
};

} // namespace spin
