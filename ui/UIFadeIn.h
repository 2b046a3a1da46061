#pragma once
// A label or picture that fades in while turning and growing, every frame.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class RawImage;
class Image;
class Text;

class UIFadeIn : public Component {
public:
    Ref<RawImage> rwImg;
    Ref<Image> img;
    Ref<Text> txt;
    bool shouldRotate = true;
    bool shouldScale = false;
    float duration = 0; // seconds for a full fade; 0 means 1

    void start() override;
    void update() override;
};

} // namespace spin
