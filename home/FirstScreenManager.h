#pragma once
// The home screen. Only the money label refresh the score keeper calls is
// here; upgrades, offline earnings and the name are completed by their own feature later.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class Text;

class FirstScreenManager : public Component {
public:
    // Set when created.
    static inline Ref<FirstScreenManager> instance;

    Ref<Text> totalEarnings; // the money label

    void awake() override { instance = this; }

    // Writes "$" followed by the stored "money" into the money label.
    void UpdateTotalMoney();
};

} // namespace spin
