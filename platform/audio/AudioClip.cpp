/*
 * Checks the shape of sample data once, when a clip is built, so that the mixer can later step
 * through whole frames of one or two channels without testing them again.
 */
#include "platform/audio/AudioClip.h"

#include "platform/core/Log.h"

namespace spin {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), samples_(std::move(samples)) {
    if (channels_ != 1 && channels_ != 2) {
        Log::error("audio clip '" + name_ + "': " + std::to_string(channels_) +
                   " channels (only 1 or 2 play); the clip is left silent");
        channels_ = 1;
        samples_.clear();
    } else if (samples_.size() % static_cast<std::size_t>(channels_) != 0) {
        // Mono can't fail this test; 5 samples in stereo would leave half a frame, and the mixer
        // would read past the end for it.
        Log::error("audio clip '" + name_ + "': " + std::to_string(samples_.size()) +
                   " samples is not a whole number of stereo frames; the clip is left silent");
        samples_.clear();
    }
}

AudioClipPtr makeClip(std::string name, int channels, std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), channels, std::move(samples));
}

} // namespace spin
