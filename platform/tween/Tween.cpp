/*
 * Creates tweens and gives callers a handle to change or end them; the tween stage in the pool
 * does the animating. A factory takes a pooled record, fills in its end values and returns the
 * record's index and serial, while start values are left for the stage to read when the tween
 * begins. Settings and queries look the record up again by that pair, so a handle to an ended
 * tween does nothing even after its slot is reused.
 */
#include "platform/tween/Tween.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/tween/TweenPool.h"

namespace spin {
using tweening::Entry;
using tweening::find;
using tweening::Kind;
using tweening::Record;
using tweening::retire;

namespace {
float sanitizedSeconds(float s) {
    return s > 0 ? s : 0.0f;
} // negative and NaN mean none

// Ends, without callbacks, every live tween for which match(record) holds.
template <class F>
void endWhere(F&& match) {
    // Retiring only marks an entry stale and leaves it in this list, so indexes stay valid during
    // the loop. The entry is copied because retiring can destroy stored callbacks, and the list
    // may grow meanwhile.
    const auto& active = tweening::entries();
    for (std::size_t i = 0; i < active.size(); ++i) {
        Entry e = active[i];
        Record* r = find(e.index, e.serial);
        if (r && match(*r)) retire(*r, e.index);
    }
}

// Matches tweens that move the transform and value tweens owned by its object. t must not be null,
// so callers test it first.
bool belongsTo(const Record& r, const Transform* t) {
    if (r.hasTarget && r.target.get() == t) return true;
    return r.hasOwner && r.owner.get() == &t->gameObject();
}

// A record for a tween of an object's transform; null for a missing object.
Record* objectRecord(Kind kind, const TweenTarget& obj, float duration, std::uint32_t& index) {
    // Returns before a slot is taken and leaves index unset, so callers test for null before
    // reading it.
    if (!obj.transform) return nullptr;
    Record& r = tweening::acquire(kind, obj.transform, index);
    r.duration = sanitizedSeconds(duration);
    return &r;
}
} // namespace

TweenTarget::TweenTarget(GameObject& obj) : transform(&obj.transform()) {}
TweenTarget::TweenTarget(GameObject* obj) : transform(obj ? &obj->transform() : nullptr) {}
TweenTarget::TweenTarget(const Ref<GameObject>& obj) : TweenTarget(obj.get()) {}
TweenTarget::TweenTarget(const Ref<Transform>& t) : transform(t.get()) {}

// The empty handle has serial 0, which find() rejects, so settings chained onto a refused tween
// are ignored.
Tween Tween::refuse(const char* what) {
    Log::error(std::string("Tween: ") + what + "; nothing is animated");
    return {};
}

Tween Tween::byAmount(Kind kind, const TweenTarget& obj, Vec3 amount, float duration, const char* name) {
    std::uint32_t index;
    Record* r = objectRecord(kind, obj, duration, index);
    if (!r) return refuse((std::string(name) + " of a missing object").c_str());
    r->amount = amount;
    return {index, r->serial};
}

Tween Tween::moveTo(TweenTarget obj, Vec3 position, float duration) {
    std::uint32_t index;
    Record* r = objectRecord(Kind::Move, obj, duration, index);
    if (!r) return refuse("moveTo of a missing object");
    r->to = Vec4(position, 0);
    return {index, r->serial};
}

Tween Tween::moveBy(TweenTarget obj, Vec3 offset, float duration) {
    return byAmount(Kind::MoveBy, obj, offset, duration, "moveBy");
}

Tween Tween::moveAlong(TweenTarget obj, std::span<const Vec3> points, float duration) {
    if (points.empty()) return refuse("moveAlong with no points");
    std::uint32_t index;
    Record* r = objectRecord(Kind::Path, obj, duration, index);
    if (!r) return refuse("moveAlong of a missing object");
    // When the object stands off the first point, the start is inserted in front as the tween
    // begins: 3 points then need 4 places, and reserving here spares an allocation during the
    // frame.
    r->pathPoints.reserve(points.size() + 1); // room for the start point
    r->pathPoints.assign(points.begin(), points.end());
    return {index, r->serial};
}

Tween Tween::moveAlong(TweenTarget obj, std::initializer_list<Vec3> points, float duration) {
    return moveAlong(obj, std::span<const Vec3>(points.begin(), points.size()), duration);
}

Tween Tween::rotateTo(TweenTarget obj, Vec3 eulerDegrees, float duration) {
    return rotateTo(obj, math::euler(eulerDegrees), duration);
}

Tween Tween::rotateTo(TweenTarget obj, Quat rotation, float duration) {
    std::uint32_t index;
    Record* r = objectRecord(Kind::RotateTo, obj, duration, index);
    if (!r) return refuse("rotateTo of a missing object");
    // The turn is computed with the conjugate as the inverse, which holds only for unit
    // quaternions.
    r->qTo = glm::normalize(rotation);
    return {index, r->serial};
}

Tween Tween::rotateBy(TweenTarget obj, Vec3 turns, float duration) {
    std::uint32_t index;
    Record* r = objectRecord(Kind::RotateBy, obj, duration, index);
    if (!r) return refuse("rotateBy of a missing object");
    // Kept as degrees, since a quaternion cannot tell a full turn from none: 1 turn is stored as
    // 360, and at eased progress 0.25 the object has turned 90.
    r->amount = turns * 360.0f;
    r->space = Space::Self;
    return {index, r->serial};
}

Tween Tween::scaleTo(TweenTarget obj, Vec3 scale, float duration) {
    std::uint32_t index;
    Record* r = objectRecord(Kind::Scale, obj, duration, index);
    if (!r) return refuse("scaleTo of a missing object");
    r->to = Vec4(scale, 0);
    return {index, r->serial};
}

Tween Tween::shakePosition(TweenTarget obj, Vec3 amount, float duration) {
    return byAmount(Kind::ShakePosition, obj, amount, duration, "shakePosition");
}

Tween Tween::shakeRotation(TweenTarget obj, Vec3 degrees, float duration) {
    return byAmount(Kind::ShakeRotation, obj, degrees, duration, "shakeRotation");
}

Tween Tween::punchPosition(TweenTarget obj, Vec3 amount, float duration) {
    return byAmount(Kind::PunchPosition, obj, amount, duration, "punchPosition");
}

Tween Tween::punchRotation(TweenTarget obj, Vec3 degrees, float duration) {
    return byAmount(Kind::PunchRotation, obj, degrees, duration, "punchRotation");
}

Tween Tween::punchScale(TweenTarget obj, Vec3 amount, float duration) {
    return byAmount(Kind::PunchScale, obj, amount, duration, "punchScale");
}

Tween Tween::makeValue(GameObject* owner, PackedGet get, PackedSet set, Vec4 from, Vec4 to, float duration) {
    std::uint32_t index;
    Record& r = tweening::acquire(Kind::Value, nullptr, index);
    // Remembered apart from the reference, so that a destroyed owner, which ends the tween,
    // differs from no owner, which lets it last until a scene load.
    r.hasOwner = owner != nullptr;
    r.owner = owner;
    r.get = std::move(get);
    r.set = std::move(set);
    r.from = from;
    r.to = to;
    r.duration = sanitizedSeconds(duration);
    return {index, r.serial};
}

Tween Tween::alphaTo(GameObject* owner, std::function<Color()> get, std::function<void(Color)> set, float alpha,
                     float duration) {
    if (!get || !set) return refuse("alphaTo without a getter and a setter");
    // Made as a plain value tween and switched to Alpha before it can begin. Only x of the end
    // value counts: alpha 0.5 is stored as (0.5, 0, 0, 0) and blended into w of the colour read
    // each frame.
    Tween t = makeValue(
        owner, [g = std::move(get)] { return g().vec(); },
        [s = std::move(set)](const Vec4& v) { s(Color(v.x, v.y, v.z, v.w)); }, Vec4(0), Vec4(alpha, 0, 0, 0), duration);
    if (Record* r = find(t.index_, t.serial_)) r->kind = Kind::Alpha;
    return t;
}

Tween& Tween::duration(float seconds) {
    // Elapsed time is kept, so a play 0.75 s in that is shortened to 0.5 s ends on its next step.
    if (Record* r = find(index_, serial_)) r->duration = sanitizedSeconds(seconds);
    return *this;
}

Tween& Tween::delay(float seconds) {
    // Ignored once begun, since a new delay would freeze the tween partway.
    if (Record* r = find(index_, serial_))
        if (!r->begun) r->delayLeft = sanitizedSeconds(seconds);
    return *this;
}

Tween& Tween::ease(Ease e) {
    if (Record* r = find(index_, serial_)) r->ease = e;
    return *this;
}

Tween& Tween::loops(int count, Loop type) {
    if (Record* r = find(index_, serial_)) {
        // Any negative count becomes -1 and 0 becomes 1, so -5 repeats for ever and 0 plays once.
        r->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::space(Space s) {
    // The start value was read in the old space, so changing it after the beginning would mix
    // world and parent coordinates.
    if (Record* r = find(index_, serial_))
        if (!r->begun) r->space = s;
    return *this;
}

Tween& Tween::realTime(bool on) {
    if (Record* r = find(index_, serial_)) r->realTime = on;
    return *this;
}

Tween& Tween::orientToPath(float lookTime) {
    if (Record* r = find(index_, serial_)) {
        r->orient = true;
        // Each frame turns the object by the frame time over lookTime: 0.02 s of 0.1 s covers a
        // fifth of the remaining angle.
        r->lookTime = sanitizedSeconds(lookTime);
    }
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    if (Record* r = find(index_, serial_)) r->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::link(Component* c) {
    if (Record* r = find(index_, serial_)) {
        // A null component removes an earlier link.
        r->hasLink = c != nullptr;
        r->linked = c;
    }
    return *this;
}

bool Tween::running() const {
    // Already false inside the tween's own completion callback, because the record is retired
    // before the callback runs.
    return find(index_, serial_) != nullptr;
}

void Tween::cancel() {
    // May be called from the tween's own setter: during a pass the slot is only parked, so the
    // running function is not destroyed under it.
    if (Record* r = find(index_, serial_)) retire(*r, index_);
}

void Tween::stop(TweenTarget obj) {
    if (obj.transform) endWhere([&](const Record& r) { return belongsTo(r, obj.transform); });
}

bool Tween::isTweening(TweenTarget obj) {
    if (!obj.transform) return false;
    for (const Entry& e : tweening::entries())
        if (Record* r = find(e.index, e.serial); r && belongsTo(*r, obj.transform)) return true;
    return false;
}

void Tween::stopAll() {
    endWhere([](const Record&) { return true; });
}

int Tween::count() {
    return tweening::liveCount();
}

} // namespace spin
