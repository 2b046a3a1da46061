#pragma once
// A named, immutable piece of sound: interleaved float samples (mono or
// stereo) at the mixer's one rate. Clips are shared (a pool, a source and a
// playing voice can hold the same one), so they travel as AudioClipPtr.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace spin {

class AudioClip {
public:
    // Frames per second of every clip and of the mixer's output.
    static constexpr int sampleRate = 48000;

    // Keeps `samples` as given; channels other than 1 or 2, or a sample count
    // that is not a whole number of frames, log one line and leave the clip
    // empty (it then plays nothing).
    AudioClip(std::string name, int channels, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    std::size_t frames() const { return channels_ ? samples_.size() / static_cast<std::size_t>(channels_) : 0; }
    // Length in seconds.
    float length() const { return static_cast<float>(frames()) / sampleRate; }
    bool empty() const { return samples_.empty(); }
    // Interleaved samples, frames() * channels() of them.
    const std::vector<float>& samples() const { return samples_; }

private:
    std::string name_;
    int channels_ = 1;
    std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Convenience for builders: a shared clip from samples.
AudioClipPtr makeClip(std::string name, int channels, std::vector<float> samples);

} // namespace spin
