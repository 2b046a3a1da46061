#pragma once
// Fades and locks a whole branch of the interface: alpha multiplies into every
// graphic below it, `interactable` false stops every element below it from
// receiving pointer events, `blocksRaycasts` false lets the pointer pass
// through. Groups nest and combine unless a group ignores its parents.
#include "platform/core/Component.h"

namespace spin {

class RectTransform;
class Transform;

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of the enabled groups on `t` and above it.
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect effectAt(const Transform& t);
    // Folds this group into the effect of the groups above it.
    Effect combine(Effect above) const;

    void onEnable() override;
    void onDisable() override;
};

} // namespace spin
