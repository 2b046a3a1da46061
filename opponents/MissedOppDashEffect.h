#pragma once
// The miss flags that the race's components test every frame. Nothing in
// the race raises them (a missed opponent just passes); one lives in every
// level scene so that its instance can be read.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"

namespace spin {

class MissedOppDashEffect : public Component {
public:
    // The live one, set in its awake(); reads empty once it is destroyed.
    static inline Ref<MissedOppDashEffect> instance;
    // Cleared when created.
    static inline Static<bool> missGameOverFlag{false};
    // Copy of the stored keys::firstOppMissed, taken before the first frame.
    static inline Static<int> firstOppMissFlag{0};

    bool missedFlag = false;

    void awake() override;
    void start() override;
    void onDestroy() override;
};

} // namespace spin
