#pragma once
// A label or picture that fades out while drifting up, turning and growing,
// and removes itself once gone (an image of duration 0.7 stays, faded). One
// kept for reuse hides itself instead.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class RawImage;
class Image;
class Text;
class Outline;

class UIFadeOut : public Component {
public:
    Ref<RawImage> rwImg;
    Ref<Image> img;
    Ref<Text> txt;
    Ref<Outline> outline;
    bool shouldRotate = true;
    bool shouldScale = false;
    float duration = 0;        // seconds for a full fade; 0 means 1
    float speedY = 0;          // upward drift of a text per frame, from the screen height
    bool hideWhenGone = false; // deactivate rather than destroy once faded

    void start() override;
    void update() override;
};

} // namespace spin
