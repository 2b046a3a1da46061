#pragma once
// Keeps the boss in view on a boss level. While the camera introduces the
// boss (from its introduction volume on until the damage bar shows) the HUD's
// top band gives way: the boss stands high on the screen then. In the fight,
// a mark under the boss while it runs far ahead (from the
// camera's introduction on, while the damage bar shows): on the horizon the
// boss is a few pixels across, so an arrow pointing up at it, with "BOSS"
// under it, shows where it is. It goes once the boss is drawn large enough
// to be seen, and when the boss is beaten or missed, or the run is over.
// While the fight is on the rank board gives way to the boss (near, the boss
// runs where the board stands; the board has nothing left to tell by then).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class Canvas;
class GameObject;
class RankPalletsManager;
class RectTransform;
class Transform;

class BossInView : public Component {
public:
    Ref<Transform> boss;                       // the boss root
    Ref<RectTransform> mark;                   // on `canvas`, its pivot at its top edge
    Ref<Canvas> canvas;                        // a screen canvas
    Ref<GameObject> fightOn;                   // the damage bar: the mark shows only while it does
    Ref<RankPalletsManager> board;             // the race screen's rank board, if any
    Ref<GameObject> introVolume;               // the boss's camera introduction volume (hidden once it fired)
    std::vector<Ref<GameObject>> introGiveWay; // HUD parts hidden during the introduction
    float bossHeight = 7;                      // world units from the boss root to its crown's tip
    float nearHeight = 90;                     // drawn taller than this (reference units), the boss needs no mark
    float gap = 10;                            // reference units between the boss's base and the mark

    void lateUpdate() override;

private:
    bool wanted(float& height) const;
    void giveWayInIntro();
    bool hiddenForIntro_ = false;
};

} // namespace spin
