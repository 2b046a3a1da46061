#pragma once
// The player's face over its top: a new dash face at each dash (mirrored
// while the top runs on the left side), a miss face and the dead face; and
// the player's name and position plates.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Statics.h"
#include "platform/ui/UiTexture.h"

namespace spin {

class GameObject;
class TextMesh;
class Transform;

class PlayerFacialExpressions : public Component {
public:
    // Set in its awake(), so the race set-up finds it in its first-frame step.
    static inline Ref<PlayerFacialExpressions> instance;
    // The face picture the board shows in the player's row.
    static inline Static<SpriteHandle> playerFacialIndex{};

    Ref<Transform> Player;
    std::vector<Ref<GameObject>> collisionLook_expressionObj; // dash faces; the first shows at start
    std::vector<Ref<GameObject>> missedLook_expressionObj;    // miss faces
    std::vector<SpriteHandle> playerFacialUIs;                // pictures of the dash faces, one to one
    Ref<GameObject> playerDeadFacialExp;
    Ref<TextMesh> playerPosText;
    Ref<TextMesh> playerNameText;
    std::vector<int> visitedRandNos;
    bool facialFlag = false;
    bool missedFacialFlag = false;
    bool deadFacialFlag = false;

    void awake() override { instance = this; }
    void start() override;
    void update() override;
    void onDestroy() override;

    void showDashFace();

private:
    Routine clearFacialFlag();
    void hideAll(std::vector<Ref<GameObject>>& faces);
};

} // namespace spin
