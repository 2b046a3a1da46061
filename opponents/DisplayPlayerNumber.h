#pragma once
// The home screen's count of new tops: a badge with the number of tops that
// are available but were never chosen, rocking from side to side while
// there are any.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class Text;
class Transform;

class DisplayPlayerNumber : public Component {
public:
    Ref<Text> text_displayNewCharacter; // its parent is the badge
    // The rocking's duration and delay: 0 for the first swing, 1 for every later one.
    float dur = 0;
    float effDelay = 0;

    void start() override;

    // One swing from 30 degrees back to upright; then the other way.
    void ShakeEffectRight();
    void ShakeEffectLeft();

    // Tops numbered 2 and up whose stored status is 0, 1 or 2.
    static int newTopsCount();

private:
    Transform* badge() const;
    void swing(float fromDegrees, bool thenLeft);
};

} // namespace spin
