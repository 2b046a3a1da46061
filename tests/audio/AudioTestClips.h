#pragma once
// Small clips whose samples make mixer output easy to predict.
#include <initializer_list>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace spin::test {

// `frames` frames of one constant value (mono).
inline AudioClipPtr constantClip(float value, int frames, const char* name = "constant") {
    return makeClip(name, 1, std::vector<float>(static_cast<std::size_t>(frames), value));
}

inline AudioClipPtr monoClip(std::initializer_list<float> samples, const char* name = "mono") {
    return makeClip(name, 1, std::vector<float>(samples));
}

// Interleaved output buffer of `frames` stereo frames.
inline std::vector<float> stereoBuffer(int frames) {
    return std::vector<float>(static_cast<std::size_t>(frames) * 2);
}

} // namespace spin::test
