#pragma once
// A button that sinks, rises or swells while pressed and settles back on
// release, hiding its drop shadow while it is down.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/ui/PointerEvents.h"

namespace spin {

class Shadow;

class ButtonEffect : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public PointerExitHandler,
                     public BeginDragHandler,
                     public PointerEnterHandler {
public:
    enum class EffectType : std::int32_t { zoomOut = 0, zoomIn = 1, moveDown = 2, moveUp = 3, none = 4 };

    EffectType effectType = EffectType::zoomOut;
    Vec3 actualScale{1}; // rest scale, read before the first frame
    Vec3 actualPos{0};   // rest local position, read before the first frame
    float moveValue = 5; // how far a move type travels (negated for moveDown)
    std::int32_t isButtonClicked = 0;
    bool isShadowEffectPresent = false;
    Ref<Shadow> shadow; // the drop shadow on the same object, if any

    // Press and release take 0.08 s, linear.
    static constexpr float PRESS_TIME = 0.08f;

    void start() override;

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onPointerClick(const PointerEvent& e) override;
    void onPointerExit(const PointerEvent& e) override;
    void onBeginDrag(const PointerEvent& e) override;
    void onPointerEnter(const PointerEvent& e) override;

    void pressEffect();
    void releaseEffect();

private:
    bool resting_ = true; // at its rest position: no press and no release under way
};

} // namespace spin
