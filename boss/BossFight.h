#pragma once
// The boss dash volume (tag "Boss", a child of the boss root). Each entry of
// the player's top is a hit: points, a hit sound, a third of the damage bar
// gone, a side push of the boss body and a 1.7 s burst of the boss. The
// third hit kills the boss: it flies off and 1.3 s later the level is
// complete with the finish sign ahead of the player. A missed boss takes no
// more hits.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Statics.h"

namespace spin {

class BossMovement;
class Image;
class Transform;

class BossFight : public Component {
public:
    // The live one, set in its awake(); reads empty once it is destroyed.
    static inline Ref<BossFight> instance;
    // Up from the killing hit until the level completes (the fly-off).
    static inline Static<bool> bossDiedFlag{false};
    // Request to show the damage bar, raised at the end of the camera introduction.
    static inline Static<bool> damageBarFlag{false};

    Ref<GameObject> damageSlider; // hidden before the first frame
    Ref<Image> damageSliderImg;   // its fill, full before the first frame
    Ref<Transform> finishSign;    // hidden before the first frame
    int bossHitMultiplier = 0;    // points factor of one hit
    int bossDieHits = 3;
    int count_Die = 3;          // hits still needed
    bool playerHitFlag = false; // a hit was taken less than hitSeconds ago
    float restrictedX = 8.5f;
    Ref<Transform> player;    // tagged "Player", found before the first frame
    bool dirLeftFlag = false; // one-shot side push requests for BossHitEffect
    bool dirRightFlag = false;
    bool dirLeftFlag2 = false; // direction of the fly-off; never cleared
    bool dirRightFlag2 = false;
    Ref<BossMovement> bossMovScript; // unused: BossMovement::instance is used

    // Seconds a hit keeps further contacts out and the boss bursting.
    static constexpr float hitSeconds = 1.7f;
    // Seconds from the killing hit to the level complete.
    static constexpr float completeSeconds = 1.3f;

    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onDestroy() override;

    // One hit by the player's top at `playerX`, when the fight takes it.
    bool hit(float playerX);

private:
    Routine updateScoreLater();
    Routine endBurst();
    Routine levelCompleteRoutine(float t);
    float rootX() const;
};

} // namespace spin
