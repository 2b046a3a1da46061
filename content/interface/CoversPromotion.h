#pragma once
// Marks a dialog (the daily reward, the offline pop-up, settings, the BEST
// and CROWNS lists, the ad cards): while its object is active the promotion
// panel stays hidden, so the panel never sits over a dialog or its controls.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"

namespace spin {

class CoversPromotion : public Component {
public:
    // When set, the dialog is open only while this component is enabled too
    // (the daily panel closes by shrinking away and switching off its backdrop).
    Ref<Component> whileEnabled;

    // True while some marked dialog is active.
    static bool anyOpen();

    void onEnable() override;
    void onDisable() override;

private:
    static inline Static<std::vector<Ref<CoversPromotion>>> open_{};
};

} // namespace spin
