/*
 * Turns a clip time into a pose: wrap the time to 0..1, resolve track paths to transforms, then
 * write each track's values to its target.
 */
#include "platform/anim/AnimationClip.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace spin {

float AnimationClip::normalized(float time) const {
    // The tiny substitute avoids dividing by zero.
    const float len = length > 0 ? length : 1e-6f;
    const float t = time / len;
    switch (wrapMode) {
    // With length 2, time 5 gives 2.5 and wraps to 0.5; time -0.5 gives 0.75, so backward play
    // loops too.
    case WrapMode::Loop: return t - std::floor(t);
    case WrapMode::PingPong: return math::pingPong(t, 1);
    case WrapMode::Once:
    case WrapMode::ClampForever: break;
    }
    return math::clamp01(t);
}

void ClipBinding::bind(const AnimationClip* c, Transform& root) {
    // The root is not compared, so a binding must stay with one root.
    if (c == clip && targets.size() == (c ? c->tracks.size() : 0)) return;
    clip = c;
    targets.clear();
    if (!c) return;
    for (const AnimationTrack& track : c->tracks)
        targets.emplace_back(track.path.empty() ? &root : root.find(track.path));
}

void ClipBinding::apply(float t, float weight) const {
    if (!clip) return;
    const bool blend = weight < 1;
    for (std::size_t i = 0; i < clip->tracks.size() && i < targets.size(); ++i) {
        Transform* target = targets[i].get();
        if (!target) continue;
        const AnimationTrack& track = clip->tracks[i];
        if (track.position) {
            const Vec3 p = track.position(t);
            target->setLocalPosition(blend ? math::lerp(target->localPosition(), p, weight) : p);
        }
        if (track.rotation) {
            const Quat q = track.rotation(t);
            target->setLocalRotation(blend ? math::slerp(target->localRotation(), q, weight) : q);
        }
        if (track.scale) {
            const Vec3 s = track.scale(t);
            target->setLocalScale(blend ? math::lerp(target->localScale(), s, weight) : s);
        }
    }
}

} // namespace spin
