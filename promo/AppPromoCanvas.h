#pragma once
// The cross-promotion canvas. Only its placements and the show/hide calls the
// result screens make are here; the panel is completed by its own feature later.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"

namespace spin {

class Transform;

class AppPromoCanvas : public Component {
public:
    // The persistent canvas; nothing creates one until the promotion feature exists.
    static inline Ref<AppPromoCanvas> instance;
    // True after the first Play on the home screen.
    static inline Static<bool> MenuButtonsClicked{false};

    Ref<Transform> gameLostTransform;
    Ref<Transform> gameWonTransform;
    Ref<Transform> gamePauseTransform;
    Ref<Transform> gameMainScreenTransform;
    bool isAdShowing = false;

    void awake() override { instance = this; }

    // Shows a promotion at `placement`. Until the panel exists this only
    // clears isAdShowing.
    void ShowAd(Transform* placement) { isAdShowing = false; }
    // Hides the promotion.
    void HideAd() {}
};

} // namespace spin
