#include "platform/tween/TweenPool.h"

// The tween stage. Tweens live in one pool of records, a deque so that a
// record never moves while user code called from it (a setter, a completion
// callback) creates more. Handles name a record by index and serial; ending
// a tween clears the serial and a reused slot gets a fresh one, so an old
// handle reads as ended. While the stage runs, ended records are only
// parked: their setters and callbacks may still be executing, and a slot is
// reused only after the pass. The active list keeps creation order, so
// tweens of the same object apply in the order they were made and the last
// one wins; shakes and punches instead add up in per-object offset layers.

#include <climits>
#include <cmath>
#include <deque>

#include "platform/core/Engine.h"
#include "platform/core/Statics.h"
#include "platform/core/Time.h"

namespace spin::tweening {
namespace {

enum class Channel : unsigned char { Position, Rotation, Scale };

// The offsets of every shake and punch on one channel of one object, summed
// and written once after the tween stage. The unshaken value is kept as
// long as nothing else writes the channel; when something does (a follow
// placing the object, a move tween), what it wrote becomes the unshaken
// value. Summing keeps two overlapping shakes from taking each other's
// offsets for part of the object's place and wandering off.
struct Layer {
    bool used = false;
    int users = 0; // live tweens adding to it
    Ref<Transform> target;
    Channel channel = Channel::Position;
    bool touched = false; // offsets were added this pass
    bool wrote = false;
    Vec3 base{0}, written{0}, sum{0};
    Quat baseRot{1, 0, 0, 0}, writtenRot{1, 0, 0, 0};
    Quat before{1, 0, 0, 0}, after{1, 0, 0, 0}; // turns about world axes, about own axes
};

class TweenSystem : public System {
public:
    void afterUpdate() override { advanceAll(); }
    void sceneLoaded() override;
};

struct Pool {
    std::deque<Record> records;
    std::vector<std::uint32_t> freeSlots;
    std::vector<std::uint32_t> parked; // ended during a pass, reusable after it
    std::vector<Entry> active;         // creation order; stale entries are dropped after each pass
    std::vector<Layer> layers;
    std::uint32_t nextSerial = 1;
    std::uint32_t shakesMade = 0; // since the last reset: the next shake's jitter
    int live = 0;
    int passDepth = 0;
    bool anyEnded = false; // the active list holds stale entries
    bool registered = false;
    TweenSystem system;

    Pool() {
        freeSlots.reserve(256);
        parked.reserve(256);
        active.reserve(256);
        layers.reserve(16);
        clear();
        Statics::registerReset([this] { clear(); });
    }
    void clear() {
        records.clear();
        layers.clear();
        freeSlots.clear();
        parked.clear();
        active.clear();
        live = 0;
        shakesMade = 0;
        passDepth = 0;
        anyEnded = false;
        // Records made up front, so a run's first tweens allocate nothing;
        // listed so that the lowest index is taken first, as a fresh pool would.
        constexpr std::uint32_t warmRecords = 64;
        records.resize(warmRecords);
        for (std::uint32_t i = warmRecords; i-- > 0;) freeSlots.push_back(i);
    }
};

Pool& pool() {
    static Pool p;
    return p;
}

void freeSlot(std::uint32_t index) {
    Record& r = pool().records[index];
    r.onComplete = nullptr;
    r.get = nullptr;
    r.set = nullptr;
    r.path.clear();
    pool().freeSlots.push_back(index);
}

// Values at eased progress e, exact at both ends.
Vec4 mix(const Vec4& a, const Vec4& b, float e) {
    if (e == 1.0f) return b;
    if (e == 0.0f) return a;
    return a + (b - a) * e;
}

// Rotation a fraction t of the shorter way from a to b; t may leave 0..1 (overshooting eases).
Quat turnToward(const Quat& a, const Quat& b, float t) {
    if (t == 1.0f) return b;
    if (t == 0.0f) return a;
    Quat target = glm::dot(a, b) < 0 ? -b : b;
    Quat delta = glm::conjugate(a) * target;
    Vec3 axis(delta.x, delta.y, delta.z);
    float s = glm::length(axis);
    if (s < 1e-7f) return a;
    float angle = 2.0f * std::atan2(s, delta.w);
    return glm::normalize(a * glm::angleAxis(angle * t, axis / s));
}

// Uniform value in -1..1 from the record's own generator (xorshift32).
float signedRandom(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state & 0xFFFFFF) / static_cast<float>(0xFFFFFF) * 2.0f - 1.0f;
}
Vec3 signedRandom3(std::uint32_t& state) {
    float x = signedRandom(state), y = signedRandom(state);
    return {x, y, signedRandom(state)};
}

// A knock that rings down: three swings, the first about the full size.
float punchCurve(float e) {
    if (e <= 0.0f || e >= 1.0f) return 0.0f;
    constexpr float swings = 3.0f;
    constexpr float firstPeak = 1.0f - 1.0f / (4.0f * swings);
    return std::sin(2.0f * math::pi * swings * e) * (1.0f - e) / firstPeak;
}

// The layer of `channel` on `t`, shared with the other shakes and punches of that channel.
int layerFor(Transform* t, Channel channel) {
    auto& layers = pool().layers;
    int freeIndex = -1;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        Layer& l = layers[i];
        if (l.used && l.channel == channel && l.target.get() == t) {
            ++l.users;
            return static_cast<int>(i);
        }
        if (!l.used && freeIndex < 0) freeIndex = static_cast<int>(i);
    }
    if (freeIndex < 0) {
        freeIndex = static_cast<int>(layers.size());
        layers.emplace_back();
    }
    Layer& l = layers[static_cast<std::size_t>(freeIndex)];
    l = Layer{};
    l.used = true;
    l.users = 1;
    l.target = t;
    l.channel = channel;
    return freeIndex;
}

// Adds an offset given in the tween's space to its layer, in the parent's space.
void addOffset(const Record& r, Transform& t, Vec3 offset) {
    Layer& l = pool().layers[static_cast<std::size_t>(r.layer)];
    if (l.channel == Channel::Position && r.space == Space::World && t.parent())
        offset = Vec3(t.parent()->worldToLocal() * Vec4(offset, 0));
    l.sum += offset;
    l.touched = true;
}

void addOffset(const Record& r, Transform& t, const Quat& offset) {
    Layer& l = pool().layers[static_cast<std::size_t>(r.layer)];
    if (r.space == Space::World) {
        // world = offset * parent * base, so the local rotation gains parent^-1 * offset * parent in front.
        Quat p = t.parent() ? t.parent()->rotation() : math::identity();
        l.before = glm::inverse(p) * offset * p * l.before;
    } else {
        l.after = l.after * offset;
    }
    l.touched = true;
}

// Writes every layer that received offsets this pass over its unshaken value.
void writeLayers() {
    for (Layer& l : pool().layers) {
        if (!l.used) continue;
        Transform* t = l.target.get();
        if (l.touched && t) {
            if (l.channel == Channel::Rotation) {
                Quat current = t->localRotation();
                if (!l.wrote || current != l.writtenRot) l.baseRot = current;
                t->setLocalRotation(l.before * l.baseRot * l.after);
                l.writtenRot = t->localRotation();
            } else {
                const bool scale = l.channel == Channel::Scale;
                Vec3 current = scale ? t->localScale() : t->localPosition();
                if (!l.wrote || current != l.written) l.base = current;
                if (scale)
                    t->setLocalScale(l.base + l.sum);
                else
                    t->setLocalPosition(l.base + l.sum);
                l.written = scale ? t->localScale() : t->localPosition();
            }
            l.wrote = true;
        }
        l.touched = false;
        l.sum = Vec3(0);
        l.before = l.after = math::identity();
        if (l.users <= 0 || !t) l.used = false;
    }
}

bool inWorld(const Record& r) {
    return r.space == Space::World;
}
Vec3 readPosition(const Record& r, const Transform& t) {
    return inWorld(r) ? t.position() : t.localPosition();
}
void writePosition(const Record& r, Transform& t, Vec3 p) {
    if (inWorld(r))
        t.setPosition(p);
    else
        t.setLocalPosition(p);
}
Quat readRotation(const Record& r, const Transform& t) {
    return inWorld(r) ? t.rotation() : t.localRotation();
}
void writeRotation(const Record& r, Transform& t, const Quat& q) {
    if (inWorld(r))
        t.setRotation(q);
    else
        t.setLocalRotation(q);
}

// Reads the start values when the tween begins (after its delay).
void begin(Record& r, Transform* t) {
    switch (r.kind) {
    case Kind::Move: r.from = Vec4(readPosition(r, *t), 0); break;
    case Kind::MoveBy:
        r.from = Vec4(readPosition(r, *t), 0);
        r.to = r.from + Vec4(r.amount, 0);
        break;
    case Kind::Path: {
        Vec3 start = readPosition(r, *t);
        if (glm::length(start - r.pathPoints.front()) > 1e-4f) r.pathPoints.insert(r.pathPoints.begin(), start);
        r.path.build(r.pathPoints);
        break;
    }
    case Kind::RotateTo:
    case Kind::RotateBy: r.qFrom = readRotation(r, *t); break;
    case Kind::Scale: r.from = Vec4(t->localScale(), 0); break;
    case Kind::Value:
        if (r.get) r.from = r.get();
        break;
    case Kind::Alpha: r.from = Vec4(r.get().w, 0, 0, 0); break;
    default: break; // shakes and punches: their layer keeps the unshaken value
    }
}

// Puts the object at forward progress u (0..1 of the play's time); `final` is
// the last write of the tween.
void apply(Record& r, Transform* t, float u, float dt, bool final) {
    const float e = u >= 1.0f ? 1.0f : (u <= 0.0f ? 0.0f : applyEase(r.ease, u));
    switch (r.kind) {
    case Kind::Move:
    case Kind::MoveBy: writePosition(r, *t, Vec3(mix(r.from, r.to, e))); break;
    case Kind::Path: {
        const float f = math::clamp01(e);
        writePosition(r, *t, r.path.position(f));
        if (!r.orient) break;
        Vec3 dir = r.path.direction(f);
        if (glm::length(dir) < 1e-6f) break;
        Quat look = math::lookRotation(dir);
        float k = r.lookTime <= 0 ? 1.0f : math::clamp01(dt / r.lookTime);
        writeRotation(r, *t, math::slerp(readRotation(r, *t), look, k));
        break;
    }
    case Kind::RotateTo: writeRotation(r, *t, turnToward(r.qFrom, r.qTo, e)); break;
    case Kind::RotateBy: {
        Quat by = math::euler(r.amount * e);
        writeRotation(r, *t, inWorld(r) ? by * r.qFrom : r.qFrom * by);
        break;
    }
    case Kind::Scale: t->setLocalScale(Vec3(mix(r.from, r.to, e))); break;
    // Shakes and punches end on a zero offset, whatever their ease.
    case Kind::ShakePosition: addOffset(r, *t, final ? Vec3(0) : r.amount * (1.0f - e) * signedRandom3(r.rng)); break;
    case Kind::ShakeRotation:
        addOffset(r, *t, final ? math::identity() : math::euler(r.amount * (1.0f - e) * signedRandom3(r.rng)));
        break;
    case Kind::PunchPosition:
    case Kind::PunchScale: addOffset(r, *t, final ? Vec3(0) : r.amount * punchCurve(e)); break;
    case Kind::PunchRotation: addOffset(r, *t, final ? math::identity() : math::euler(r.amount * punchCurve(e))); break;
    case Kind::Value: r.set(mix(r.from, r.to, e)); break;
    case Kind::Alpha: {
        Vec4 c = r.get();
        c.w = math::clamp01(mix(r.from, r.to, e).x);
        r.set(c);
        break;
    }
    }
}

bool backward(const Record& r, int play) {
    return r.loopType == Loop::PingPong && (play % 2) == 1;
}

// The tween's object, when it has one that still stands; false if the tween must end.
bool stillStands(Record& r, Transform*& t, GameObject*& obj) {
    t = nullptr;
    obj = nullptr;
    if (r.hasTarget) {
        t = r.target.get();
        if (!t || t->gameObject().isDestroying()) return false;
        obj = &t->gameObject();
    }
    if (r.hasOwner) {
        GameObject* o = r.owner.get();
        if (!o || o->isDestroying()) return false;
        if (!obj) obj = o;
    }
    if (r.hasLink) {
        Component* c = r.linked.get();
        if (!c || c->isDestroying()) return false;
    }
    return true;
}

void finish(Record& r, std::uint32_t index) {
    std::function<void()> done = std::move(r.onComplete);
    r.onComplete = nullptr;
    retire(r, index);
    if (done) done();
}

// One frame of one tween.
void step(Record& r, std::uint32_t index) {
    const std::uint32_t serial = r.serial;
    auto alive = [&] { return r.live && r.serial == serial; };
    Transform* t;
    GameObject* obj;
    if (!stillStands(r, t, obj)) {
        retire(r, index);
        return;
    }
    if (obj && !obj->activeInHierarchy()) return;
    if (r.bornFrame == Time::frameCount) return;

    float dt = r.realTime ? Time::unscaledDeltaTime : Time::deltaTime;
    const float frameDt = dt;
    if (r.delayLeft > 0) {
        if (dt < r.delayLeft) {
            r.delayLeft -= dt;
            return;
        }
        dt -= r.delayLeft;
        r.delayLeft = 0;
    }
    if (!r.begun) {
        r.begun = true;
        begin(r, t);
        if (!alive()) return;
    }

    const bool forever = r.loops < 0;
    if (r.duration <= 0) { // an instant play per frame
        const bool last = !forever && r.playsDone + 1 >= r.loops;
        apply(r, t, backward(r, r.playsDone) ? 0.0f : 1.0f, frameDt, last);
        if (!alive()) return;
        ++r.playsDone;
        if (last) finish(r, index);
        return;
    }
    r.elapsed += dt;
    while (r.elapsed >= r.duration) {
        if (!forever && r.playsDone + 1 >= r.loops) {
            apply(r, t, backward(r, r.playsDone) ? 0.0f : 1.0f, frameDt, true);
            if (alive()) finish(r, index);
            return;
        }
        r.elapsed -= r.duration;
        ++r.playsDone;
    }
    const float s = r.elapsed / r.duration;
    apply(r, t, backward(r, r.playsDone) ? 1.0f - s : s, frameDt, false);
}

void ensureSystem() {
    auto& p = pool();
    if (p.registered) return;
    p.registered = true;
    Engine::addSystem(&p.system, 100);
}

// Ownerless value tweens end with the scene they were made in.
void TweenSystem::sceneLoaded() {
    auto& p = pool();
    for (std::size_t i = 0; i < p.active.size(); ++i) {
        Entry e = p.active[i];
        Record* r = find(e.index, e.serial);
        if (r && !r->hasTarget && !r->hasOwner) retire(*r, e.index);
    }
}

} // namespace

Record* find(std::uint32_t index, std::uint32_t serial) {
    auto& p = pool();
    if (serial == 0 || index >= p.records.size()) return nullptr;
    Record& r = p.records[index];
    return r.live && r.serial == serial ? &r : nullptr;
}

// Ends a record at once; its slot is reused only once no code of it can be running.
void retire(Record& r, std::uint32_t index) {
    auto& p = pool();
    r.live = false;
    r.serial = 0;
    --p.live;
    p.anyEnded = true;
    if (r.layer >= 0) --p.layers[static_cast<std::size_t>(r.layer)].users; // freed after its last write
    r.layer = -1;
    if (p.passDepth > 0)
        p.parked.push_back(index);
    else
        freeSlot(index);
}

Record& acquire(Kind kind, Transform* target, std::uint32_t& indexOut) {
    auto& p = pool();
    ensureSystem();
    std::uint32_t index;
    if (!p.freeSlots.empty()) {
        index = p.freeSlots.back();
        p.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(p.records.size());
        p.records.emplace_back();
        // Every slot may be freed at once: room for them all now, not in a retire.
        if (p.freeSlots.capacity() < p.records.size()) {
            p.freeSlots.reserve(2 * p.records.size());
            p.parked.reserve(2 * p.records.size());
        }
    }
    Record& r = p.records[index];
    std::vector<Vec3> points = std::move(r.pathPoints); // keeps the grown storage
    TweenPath path = std::move(r.path);
    r = Record{};
    r.pathPoints = std::move(points);
    r.pathPoints.clear();
    r.path = std::move(path);
    r.kind = kind;
    r.live = true;
    r.serial = p.nextSerial++;
    if (p.nextSerial == 0) p.nextSerial = 1;
    r.bornFrame = Time::frameCount;
    // The jitter of shakes comes from their own count, not the game's random
    // generator: an interface tween (a button's press) must not change what the
    // game draws next, or a recorded run would not play again the same.
    if (kind == Kind::ShakePosition || kind == Kind::ShakeRotation) {
        std::uint32_t z = ++p.shakesMade * 0x9E3779B9u;
        z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
        z = (z ^ (z >> 13)) * 0xC2B2AE35u;
        r.rng = (z ^ (z >> 16)) | 1u;
    }
    ++p.live;
    p.active.push_back({index, r.serial});
    if (target) {
        r.hasTarget = true;
        r.target = target;
        switch (kind) {
        case Kind::ShakePosition:
        case Kind::PunchPosition: r.layer = layerFor(target, Channel::Position); break;
        case Kind::ShakeRotation:
        case Kind::PunchRotation: r.layer = layerFor(target, Channel::Rotation); break;
        case Kind::PunchScale: r.layer = layerFor(target, Channel::Scale); break;
        default: break;
        }
    }
    indexOut = index;
    return r;
}

const std::vector<Entry>& entries() {
    return pool().active;
}

int liveCount() {
    return pool().live;
}

void advanceAll() {
    auto& p = pool();
    ++p.passDepth;
    const std::size_t n = p.active.size(); // tweens made during the pass start next frame
    for (std::size_t i = 0; i < n; ++i) {
        Entry e = p.active[i];
        if (Record* r = find(e.index, e.serial)) step(*r, e.index);
    }
    --p.passDepth;
    writeLayers();
    if (p.anyEnded) {
        std::erase_if(p.active, [](const Entry& e) { return find(e.index, e.serial) == nullptr; });
        p.anyEnded = false;
    }
    for (std::uint32_t index : p.parked) freeSlot(index);
    p.parked.clear();
}

} // namespace spin::tweening
