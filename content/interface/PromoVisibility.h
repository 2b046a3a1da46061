#pragma once
// Where and when the promotion panel may be seen, over the placements that
// show it. Each frame, after the screens have moved, it
//  - hides the panel while a dialog is up (a CoversPromotion object, the
//    unlock alert) or outside a level scene, and brings it back when the
//    dialog closes: at once at the anchor the screen asked for, or at the
//    home rectangle in home mode. Hidden means the canvas is switched off,
//    so the rotation neither turns nor counts impressions while unseen;
//  - keeps the panel of the pause, won and lost screens off their cards and
//    above the banner: beside the card where the window is wide enough,
//    else in the band between the card and the banner, shrunk to fit it,
//    and not at all where even a half-size panel would not fit.
// One lives for the whole process, made by the first level scene.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace spin {

class AppPromoCanvas;
class GameObject;
class Transform;

class PromoVisibility : public Component {
public:
    static inline Ref<PromoVisibility> instance;

    // Room kept between the panel and a card, the banner or the window's edge, in canvas units.
    static constexpr float margin = 24;
    // A panel shrunk below this is not shown.
    static constexpr float smallestScale = 0.45f;

    // Makes the process's one (later calls do nothing).
    static void ensure();
    // The panel is kept hidden now.
    static bool hidden();

    void awake() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    struct Spot {
        Vec2 at{0};      // centre, in canvas units from the canvas centre
        float scale = 1; // 0: no room
    };
    // Where the panel of a result or pause screen goes, given its card.
    Spot spotBeside(const AppPromoCanvas& canvas, GameObject* screen);
    // The screen the anchor serves, if it is one of the three with a card.
    GameObject* cardOf(const Transform* anchor) const;
    void hide(AppPromoCanvas& canvas);
    void resume(AppPromoCanvas& canvas);
    void fit(AppPromoCanvas& canvas, const Spot& spot);

    bool hidden_ = false;
    // The card of the screen looked up last, kept so that the name is looked for once per screen.
    Ref<GameObject> cardScreen_;
    Ref<Transform> cardPanel_;
};

} // namespace spin
