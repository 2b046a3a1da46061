#pragma once
// Animation clips as code: each track names a transform below the animated
// object ("" for the object itself, "Body/Hand" for a descendant) and gives
// its local position, rotation and scale as functions of normalised time
// 0..1. A track leaves alone what it has no function for. Clips are built
// by content/ and shared between players.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"

namespace spin {

enum class WrapMode {
    Once,         // plays to the end, then stops
    Loop,         // starts over at the end
    PingPong,     // runs back and forth
    ClampForever, // holds the last pose and keeps playing
};

struct AnimationTrack {
    std::string path;
    std::function<Vec3(float)> position;
    std::function<Quat(float)> rotation;
    std::function<Vec3(float)> scale;
};

struct AnimationClip {
    std::string name;
    float length = 1; // seconds at speed 1
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationTrack> tracks;

    // Normalised time of a clip time, after the wrap mode.
    float normalized(float time) const;
    // True once a clip that ends (Once) has reached its end.
    bool ended(float time) const { return wrapMode == WrapMode::Once && time >= length; }
};

using ClipHandle = std::shared_ptr<const AnimationClip>;

// Resolved targets of a clip's tracks under one root; empty refs where a path names nothing (or its
// object was destroyed since).
struct ClipBinding {
    const AnimationClip* clip = nullptr;
    std::vector<Ref<Transform>> targets;
    // Re-resolves when `c` is not the clip bound last.
    void bind(const AnimationClip* c, Transform& root);
    // Writes the clip's pose at normalised time t; with weight < 1 blends from the current pose.
    void apply(float t, float weight = 1) const;
};

} // namespace spin
