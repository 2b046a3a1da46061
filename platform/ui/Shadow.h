#pragma once
// A drop shadow behind the graphic on the same object: one copy of it drawn
// in `effectColor`, offset by `effectDistance` canvas units.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace spin {

class Graphic;

class Shadow : public Component {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};
    // Multiplies the graphic's final alpha into the effect, so it fades with it.
    bool useGraphicAlpha = true;

    // Number of copies drawn and the offset of each, in the graphic's own space.
    virtual int copyCount() const { return 1; }
    virtual Vec2 copyOffset(int i) const { return effectDistance; }
    // The colour of the copies under `g`.
    Color finalColor(const Graphic& g) const;
};

} // namespace spin
