/*
 * Works out the shadow colour: a graphic with alpha 0.5 takes the default 0.5 down to 0.25.
 */
#include "platform/ui/Shadow.h"

#include "platform/ui/Graphic.h"

namespace spin {

Color Shadow::finalColor(const Graphic& g) const {
    Color c = effectColor;
    if (useGraphicAlpha) c.a *= g.finalColor().a;
    return c;
}

} // namespace spin
