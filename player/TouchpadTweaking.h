#pragma once
// The sensitivity panel of the steering pad: two buttons change the pad's
// speed by a step and the choice is stored in keys::touchpadValue. No bounds: a
// negative sensitivity inverts the steering.
#include "core/StoredKeys.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class Text;
class Touchpad;

class TouchpadTweaking : public Component {
public:
    static constexpr float defaultValue = keys::touchpadValue.fallback;

    Ref<Touchpad> touchpad;           // the pad it tunes
    float touchpadAddendValue = 0.5f; // the step of one press
    Ref<Text> touchpadText;           // shows the sensitivity

    // Shows and applies the stored sensitivity.
    void start() override;

    void IncreaseTouchpadValue();
    void DecreaseTouchpadValue();
    // The stored keys::touchpadValue (default 3).
    float GetTouchpadValue() const;
    // Stores the value and applies it to the pad.
    void SetTouchpadValue(float value);
    // Writes the stored value into the label in its shortest form ("3", "3.5").
    void DisplayTouchpadValue();
};

} // namespace spin
