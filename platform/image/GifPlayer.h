#pragma once
// Plays an animated GIF from a web address on the RawImage of its object.
// initialize() fetches `sourceUrl` (on the frame loop, through Http), decodes
// it behind PictureLimits and, once the first frame is in the texture, raises
// `ready`. Frames advance on real time, so an animation keeps playing while
// the game is paused. A failed fetch or decode leaves the player without a
// picture (one log line from the layer that refused).
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/image/Picture.h"
#include "platform/image/PictureLimits.h"
#include "platform/ui/UiTexture.h"

namespace spin {

class HttpTransfer;

class GifPlayer : public Component {
public:
    std::string sourceUrl;
    bool autoPlay = true;
    PictureLimits limits;
    // Raised once per initialize(), when the first frame is shown.
    Event<> ready;

    // Fetches and decodes sourceUrl again; the picture shown so far stays until the new one is in.
    void initialize();
    // Shows `picture` at once (already decoded bytes), as initialize() does when its fetch ends.
    void show(Picture picture);
    // The same for a picture shared with others (frames are read, never copied).
    void show(std::shared_ptr<const Picture> picture);

    // A frame has been produced and is in the texture.
    bool hasPicture() const { return texture_ != nullptr; }
    TextureHandle currentTexture() const { return texture_; }
    int currentFrame() const { return frame_; }
    int frameCount() const { return picture_ ? static_cast<int>(picture_->frames.size()) : 0; }
    bool loading() const { return transfer_ != nullptr; }
    void play() { playing_ = true; }
    void pause() { playing_ = false; }

    void update() override;

private:
    void receive();
    void showFrame(int index);

    std::shared_ptr<HttpTransfer> transfer_;
    std::shared_ptr<const Picture> picture_;
    TextureHandle texture_;
    int frame_ = 0;
    float shownFor_ = 0;
    bool playing_ = false;
};

} // namespace spin
