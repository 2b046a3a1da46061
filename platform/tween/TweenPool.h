#pragma once
// Inside the tween library: the pooled tween record and the pool's
// operations, shared by the public API (Tween.cpp) and the tween stage
// (TweenPool.cpp). Game code uses Tween.h only.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenPath.h"

namespace spin::tweening {

enum class Kind : unsigned char {
    Move,
    MoveBy,
    Path,
    RotateTo,
    RotateBy,
    Scale,
    ShakePosition,
    ShakeRotation,
    PunchPosition,
    PunchRotation,
    PunchScale,
    Value,
    Alpha,
};

struct Record {
    std::uint32_t serial = 0;
    bool live = false;
    Kind kind = Kind::Move;

    // What the tween belongs to.
    bool hasTarget = false, hasOwner = false, hasLink = false;
    Ref<Transform> target;
    Ref<GameObject> owner;
    Ref<Component> linked;

    // Settings.
    float duration = 1.0f;
    float delayLeft = 0.0f;
    Ease ease = Ease::OutExpo;
    int loops = 1; // -1: for ever
    Loop loopType = Loop::Restart;
    Space space = Space::World;
    bool realTime = false;
    bool orient = false;
    float lookTime = 0.0f;

    // Progress.
    long bornFrame = 0;
    bool begun = false;
    float elapsed = 0.0f; // into the current play
    int playsDone = 0;

    // Values: positions, scales and plain values in from/to; rotations in qFrom/qTo;
    // offsets, degrees and shake or punch sizes in amount.
    Vec4 from{0}, to{0};
    Quat qFrom{1, 0, 0, 0}, qTo{1, 0, 0, 0};
    Vec3 amount{0};

    int layer = -1; // shakes and punches: the offset layer they add to
    std::uint32_t rng = 1;

    std::vector<Vec3> pathPoints;
    TweenPath path;

    std::function<void()> onComplete;
    std::function<Vec4()> get;
    std::function<void(const Vec4&)> set;
};

struct Entry {
    std::uint32_t index;
    std::uint32_t serial;
};

// Live record named by a handle, or null once that tween has ended.
Record* find(std::uint32_t index, std::uint32_t serial);
// A fresh record with the default settings, first advanced next frame. With a
// target, shakes and punches join the offset layer of that object's channel.
Record& acquire(Kind kind, Transform* target, std::uint32_t& index);
// Ends a record at once, without its callback.
void retire(Record& r, std::uint32_t index);
// Entries of the live tweens in creation order (may hold ended ones; check with find).
const std::vector<Entry>& entries();
int liveCount();
// The tween stage: advances every tween by its clock's frame time.
void advanceAll();

} // namespace spin::tweening
