#pragma once
// A texture drawn over the element's rectangle, showing the part of it given by uvRect.
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTexture.h"

namespace spin {

class RawImage : public Graphic {
public:
    TextureHandle texture;   // none: a plain colour
    Rect uvRect{0, 0, 1, 1}; // in texture coordinates, v from the bottom

    UiQuad quad() const;
};

} // namespace spin
