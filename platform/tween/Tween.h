#pragma once
// Tweens: value animations of an object's position, rotation or scale, or of
// any value reached through a getter/setter pair, driven by the frame loop
// after the updates and routines of each frame.
//
//   Tween::moveTo(obj, {0, 5, 0}, 0.5f).ease(Ease::OutQuad).delay(1).onComplete([this] { landed(); });
//   Tween::shakePosition(rig, {0, 0.4f, 0}, 0.25f).local().ease(Ease::Linear);
//   Tween::stop(obj);
//
// Defaults: 1 second, ease-out exponential, no delay, played once, world
// space (rotate-by turns about the object's own axes), game time.
//
// A tween reads its start value when it begins, after its delay, and first
// advances in the frame after the one that created it, so a chain started
// from completion callbacks keeps an exact period. It ends silently (no
// callback) when its object, its owner or its linked component is destroyed,
// and it pauses while its object is inactive in the hierarchy.
//
// Records are pooled and advancing them allocates nothing; a completion
// callback is stored once, at creation. Shakes and punches add an offset to
// wherever the object is: code that places the object during the updates (a
// follow) keeps placing it and the offset rides on top, and overlapping
// shakes of one object add up and settle back together. Code that places the
// object later in the frame (lateUpdate) overwrites the offset.
#include <functional>
#include <initializer_list>
#include <span>
#include <type_traits>

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "platform/tween/Ease.h"

namespace spin {

class GameObject;
class Component;
namespace tweening {
enum class Kind : unsigned char; // what a tween animates (TweenPool.h)
}

// How a tween that plays more than once repeats.
enum class Loop {
    Restart,  // every play runs from the start value to the end value
    PingPong, // every second play runs backward, from the end value to the start
};

// The object a tween moves: a scene object or its transform.
struct TweenTarget {
    Transform* transform = nullptr;
    TweenTarget(GameObject& obj);
    TweenTarget(GameObject* obj);
    TweenTarget(Transform& t) : transform(&t) {}
    TweenTarget(Transform* t) : transform(t) {}
    TweenTarget(const Ref<GameObject>& obj);
    TweenTarget(const Ref<Transform>& t);
};

// Value types a value tween animates.
template <class T>
inline constexpr bool isTweenValue =
    std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Color>;

// A handle to a started tween; its settings chain. A handle whose tween has
// ended (or was never made, for a missing object) ignores every call.
class Tween {
public:
    // --- Object tweens --------------------------------------------------------
    // Moves to `position` (world space unless .local()).
    static Tween moveTo(TweenTarget obj, Vec3 position, float duration = 1.0f);
    // Moves by `offset` from where the object is when the tween begins.
    static Tween moveBy(TweenTarget obj, Vec3 offset, float duration = 1.0f);
    // Moves along a smooth curve through `points` at an even speed, starting
    // from where the object is (unless it already stands on the first point).
    static Tween moveAlong(TweenTarget obj, std::span<const Vec3> points, float duration = 1.0f);
    static Tween moveAlong(TweenTarget obj, std::initializer_list<Vec3> points, float duration = 1.0f);
    // Turns to Euler angles in degrees (z, then x, then y), the shorter way.
    static Tween rotateTo(TweenTarget obj, Vec3 eulerDegrees, float duration = 1.0f);
    static Tween rotateTo(TweenTarget obj, Quat rotation, float duration = 1.0f);
    // Turns by `turns` fractions of a full turn per axis (1 = 360 degrees, the
    // whole way round), about the object's own axes unless .world().
    static Tween rotateBy(TweenTarget obj, Vec3 turns, float duration = 1.0f);
    // Scales the local scale to `scale`.
    static Tween scaleTo(TweenTarget obj, Vec3 scale, float duration = 1.0f);
    // Random offsets of up to `amount` per axis, dying away over the tween,
    // then back to the unshaken position.
    static Tween shakePosition(TweenTarget obj, Vec3 amount, float duration = 1.0f);
    // Random turns of up to `degrees` per axis, dying away, then back.
    static Tween shakeRotation(TweenTarget obj, Vec3 degrees, float duration = 1.0f);
    // A knock of `amount` that rings back to the start: the first swing goes
    // about the full amount, later ones smaller.
    static Tween punchPosition(TweenTarget obj, Vec3 amount, float duration = 1.0f);
    static Tween punchRotation(TweenTarget obj, Vec3 degrees, float duration = 1.0f);
    static Tween punchScale(TweenTarget obj, Vec3 amount, float duration = 1.0f);

    // --- Value tweens ---------------------------------------------------------
    // The tween ends with `owner` (a null owner: at the next scene load).
    // Calls `set` with values from `from` to `to`.
    template <class T>
    static Tween value(GameObject* owner, T from, T to, float duration,
                       std::type_identity_t<std::function<void(T)>> set);
    // Tweens a value reached through `get`/`set` (a UI element's anchored
    // position, a colour) from its value when the tween begins to `target`.
    template <class T>
    static Tween to(GameObject* owner, std::type_identity_t<std::function<T()>> get,
                    std::type_identity_t<std::function<void(T)>> set, T target, float duration = 1.0f);
    // Tweens only the alpha of a colour reached through `get`/`set`; the other
    // channels are read fresh every frame and kept.
    static Tween alphaTo(GameObject* owner, std::function<Color()> get, std::function<void(Color)> set, float alpha,
                         float duration = 1.0f);

    // --- Settings (chain after creation; they take effect when the tween begins) ---
    // Seconds one play lasts (default 1; 0 ends it on its first frame).
    Tween& duration(float seconds);
    // Seconds on the tween's clock before it begins and reads its start value.
    Tween& delay(float seconds);
    // The curve of each play (default Ease::OutExpo).
    Tween& ease(Ease e);
    // Plays `count` times in all (1 = once, the default; -1 = for ever, never completing).
    Tween& loops(int count, Loop type = Loop::Restart);
    // Positions and rotations in world space or in the parent's space (Self); scales are always local.
    Tween& space(Space s);
    Tween& local() { return space(Space::Self); }
    Tween& world() { return space(Space::World); }
    // Runs on real time, so it goes on at time scale 0 (pause screens, slow motion).
    Tween& realTime(bool on = true);
    // Path tweens: turn the object to face along the path, reaching the
    // direction of travel within about `lookTime` seconds (0: at once).
    Tween& orientToPath(float lookTime = 0.0f);
    // Runs once when the last play ends; never for -1 loops, a stopped tween or a destroyed target.
    Tween& onComplete(std::function<void()> fn);
    // Also ends the tween when `c` is destroyed (a component whose callback the tween holds).
    Tween& link(Component* c);

    // True while the tween exists (delayed, running or paused).
    bool running() const;
    // Ends this tween where it is, without its completion callback.
    void cancel();

    // --- All tweens -----------------------------------------------------------
    // Ends every tween that moves `obj` or is owned by it, where it is, without callbacks.
    static void stop(TweenTarget obj);
    // True if any tween moves `obj` or is owned by it.
    static bool isTweening(TweenTarget obj);
    // Ends every tween (tests, shutdown).
    static void stopAll();
    // Number of live tweens.
    static int count();

    Tween() = default;

private:
    // How a value tween reads and writes its value, packed into a Vec4.
    using PackedGet = std::function<Vec4()>;
    using PackedSet = std::function<void(const Vec4&)>;
    Tween(std::uint32_t index, std::uint32_t serial) : index_(index), serial_(serial) {}
    static Tween makeValue(GameObject* owner, PackedGet get, PackedSet set, Vec4 from, Vec4 to, float duration);
    // Logs one line about a tween that cannot be made and returns an empty handle.
    static Tween refuse(const char* what);
    // A tween of the object's transform that moves, shakes or punches it by `amount`;
    // `name` is the caller's, for the refusal line.
    static Tween byAmount(tweening::Kind kind, const TweenTarget& obj, Vec3 amount, float duration, const char* name);

    template <class T>
    static Vec4 pack(const T& v);
    template <class T>
    static T unpack(const Vec4& v);

    std::uint32_t index_ = 0;
    std::uint32_t serial_ = 0; // 0 never names a live tween
};

// --- Value tween templates -----------------------------------------------------

template <class T>
Vec4 Tween::pack(const T& v) {
    if constexpr (std::is_same_v<T, float>)
        return Vec4(v, 0, 0, 0);
    else if constexpr (std::is_same_v<T, Vec2>)
        return Vec4(v, 0, 0);
    else if constexpr (std::is_same_v<T, Vec3>)
        return Vec4(v, 0);
    else
        return v.vec();
}

template <class T>
T Tween::unpack(const Vec4& v) {
    if constexpr (std::is_same_v<T, float>)
        return v.x;
    else if constexpr (std::is_same_v<T, Vec2>)
        return Vec2(v);
    else if constexpr (std::is_same_v<T, Vec3>)
        return Vec3(v);
    else // channels stay in 0..1 through an overshooting ease
        return Color(math::clamp01(v.x), math::clamp01(v.y), math::clamp01(v.z), math::clamp01(v.w));
}

template <class T>
Tween Tween::value(GameObject* owner, T from, T to, float duration, std::type_identity_t<std::function<void(T)>> set) {
    static_assert(isTweenValue<T>, "tween values are float, Vec2, Vec3 or Color");
    if (!set) return refuse("value tween without a setter");
    return makeValue(
        owner, nullptr, [s = std::move(set)](const Vec4& v) { s(unpack<T>(v)); }, pack(from), pack(to), duration);
}

template <class T>
Tween Tween::to(GameObject* owner, std::type_identity_t<std::function<T()>> get,
                std::type_identity_t<std::function<void(T)>> set, T target, float duration) {
    static_assert(isTweenValue<T>, "tween values are float, Vec2, Vec3 or Color");
    if (!get || !set) return refuse("value tween without a getter and a setter");
    return makeValue(
        owner, [g = std::move(get)] { return pack(g()); }, [s = std::move(set)](const Vec4& v) { s(unpack<T>(v)); },
        Vec4(0), pack(target), duration);
}

} // namespace spin
