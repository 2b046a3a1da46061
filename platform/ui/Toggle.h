#pragma once
// An on/off control. A click flips it; setting it from code raises
// onValueChanged at once when the value changes (listeners may set it again,
// which raises again). The checkmark graphic is shown only while it is on.
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace spin {

class Toggle : public Selectable, public PointerClickHandler {
public:
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    // Sets the value without telling the listeners.
    void setIsOnWithoutNotify(bool on);

    Graphic* graphic() const { return graphic_.get(); }
    void setGraphic(Graphic* g);

    void onPointerClick(const PointerEvent& e) override;

private:
    void showGraphic();
    bool isOn_ = false;
    Ref<Graphic> graphic_;
};

} // namespace spin
