/*
 * Fetches a GIF, decodes it and plays it by overwriting one texture in place. initialize() starts
 * the transfer, update() polls it and hands the finished body to receive(), and show() installs
 * the picture and resets playback. From then on update() adds up real time and showFrame() copies
 * the frame that is due.
 */
#include "platform/image/GifPlayer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/image/PictureDecoder.h"
#include "platform/net/Http.h"
#include "platform/ui/RawImage.h"

namespace spin {

void GifPlayer::initialize() {
    HttpLimits l = pictureLimits();
    l.maxBytes = limits.maxInputBytes;
    transfer_ = Http::get(sourceUrl, l);
}

void GifPlayer::update() {
    if (transfer_ && transfer_->finished()) receive();
    if (!playing_ || frameCount() < 2) return;
    shownFor_ += Time::unscaledDeltaTime;
    int next = frame_;
    // A long frame hitch skips frames rather than replaying them all.
    const std::vector<PictureFrame>& frames = picture_->frames;
    // With delays of 0.1 s and 0.25 s gathered on frame 0, two steps lead to frame 2 and 0.05 s
    // carries over. The guard ends the loop after one round, which matters when every delay is
    // zero.
    for (int guard = 0; guard < frameCount() && shownFor_ >= frames[static_cast<std::size_t>(next)].delaySeconds;
         ++guard) {
        shownFor_ -= frames[static_cast<std::size_t>(next)].delaySeconds;
        next = (next + 1) % frameCount();
    }
    if (next != frame_) showFrame(next);
}

void GifPlayer::receive() {
    // Emptying transfer_ first makes loading() false on failure too, and a ready handler may start
    // a new fetch without losing it.
    std::shared_ptr<HttpTransfer> t = std::move(transfer_);
    if (!t->succeeded()) return;
    if (PictureDecoder::formatOf(t->body()) != PictureFormat::Gif) {
        std::string shown;
        for (char c : sourceUrl.substr(0, 160)) shown += (c >= 0x20 && c < 0x7f) ? c : '?';
        Log::info("Picture refused: " + shown + " is not a GIF");
        return;
    }
    Picture p = PictureDecoder::decode(t->body(), limits);
    if (!p.empty()) show(std::move(p));
}

void GifPlayer::show(Picture picture) {
    if (picture.empty()) return;
    show(std::make_shared<const Picture>(std::move(picture)));
}

void GifPlayer::show(std::shared_ptr<const Picture> picture) {
    if (!picture || picture->empty()) return;
    picture_ = std::move(picture);
    auto tex = std::make_shared<UiTexture>();
    tex->name = "gif";
    tex->width = picture_->width;
    tex->height = picture_->height;
    tex->rgba = picture_->frames[0].rgba;
    texture_ = tex;
    frame_ = 0;
    shownFor_ = 0;
    playing_ = autoPlay;
    if (RawImage* image = gameObject().getComponent<RawImage>()) image->texture = texture_;
    ready.raise();
}

// Copies into the texture's own buffer: no allocation while it plays.
void GifPlayer::showFrame(int index) {
    frame_ = index;
    const std::vector<std::uint8_t>& src = picture_->frames[static_cast<std::size_t>(index)].rgba;
    std::copy(src.begin(), src.end(), texture_->rgba.begin());
    // The handle stays the same, so the version is what marks new pixels.
    ++texture_->version;
}

} // namespace spin
