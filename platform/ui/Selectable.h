#pragma once
// Base of the controls (button, toggle, text input): the interactable flag and
// the colour tint of a target graphic for the normal, hovered, pressed and
// disabled states. A control is interactable when its own flag is set, it is
// enabled, and no canvas group above it says otherwise; one that is not gets
// no pointer events at all and tints its graphic with the disabled colour.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

namespace spin {

struct ColorBlock {
    Color normal = Color::white();
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float multiplier = 1;
};

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    bool interactable = true;
    // The screen's main action: the keyboard and gamepad focus starts here.
    bool focusFirst = false;
    ColorBlock colors;

    // The graphic tinted by the control's state; the graphic on its own object unless set.
    Graphic* targetGraphic() const { return target_.get(); }
    void setTargetGraphic(Graphic* g);

    bool isInteractable() const;
    bool isPressed() const { return pressed_; }
    bool isHovered() const { return hovered_; }
    // The tint for the current state.
    Color tint() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onPointerEnter(const PointerEvent& e) override;
    void onPointerExit(const PointerEvent& e) override;

protected:
    Selectable() = default;

private:
    Ref<Graphic> target_;
    bool pressed_ = false;
    bool hovered_ = false;
};

} // namespace spin
