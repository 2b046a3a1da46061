// Cost of the physics layer against raw Bullet, on a level-sized scene: one
// continuous sphere (the player's top, radius 1.5) driven to 200 units per
// second over 30 road boxes (30 wide, 1 thick, 656 long), 300 static trigger
// volumes along z 0..20000, 40 kinematic boxes moved by their transforms every
// step and a burst of 20 small dynamic boxes every 250 steps (each lives 4 s).
//
// Three worlds run the same scene side by side, in alternating blocks of steps:
//   layer         our components through the frame loop (sync, step, write
//                 back, events and their dispatch), timed around the physics step;
//   raw           Bullet written directly with the layer's Bullet settings;
//   raw defaults  Bullet written directly with Bullet's defaults: every bound
//                 updated every step, static trigger objects left awake, world
//                 gravity, no broadphase rebalancing, default filter groups.
// Instruction counts come from running this program again under callgrind,
// collecting only inside the timed steps. Heap allocations are counted with
// Bullet's allocation hook and a counting operator new while a step runs;
// alloc_per_step is what the layer adds: its own, plus any Bullet makes in the
// layer's world beyond what it makes in the raw one (Bullet itself allocates a
// tree node now and then as pieces fall asleep, in both worlds).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "BenchSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define SPIN_HAVE_CALLGRIND 1
#else
#define SPIN_HAVE_CALLGRIND 0
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(tag) (void)(tag)
#endif

// ---- allocation counting ---------------------------------------------------

namespace {
// Bullet allocates through its own hook; everything else goes through the
// counting operator new of BenchSupport.
std::atomic<long> bulletCalls{0};
void* bulletAlloc(std::size_t n) {
    bulletCalls.fetch_add(1, std::memory_order_relaxed);
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
void bulletFree(void* p) {
    std::free(p);
}
} // namespace

using namespace spin;

namespace {
using Clock = std::chrono::steady_clock;

// ---- the scene, shared by all three worlds ----------------------------------

constexpr float Dt = 0.02f;
constexpr int RoadCount = 30;
constexpr float RoadLength = 656;
constexpr int TriggerCount = 300;
constexpr int KinematicCount = 40;
constexpr int BurstEvery = 250;
constexpr int BurstSize = 20;
constexpr int PieceLife = 200; // steps (4 s)
constexpr float TopRadius = 1.5f;
constexpr float TopSpeed = 200;
constexpr float WrapAt = 19500;

Vec3 roadCenter(int i) {
    return {0, -0.5f, RoadLength * 0.5f + RoadLength * static_cast<float>(i)};
}
const Vec3 RoadSize{30, 1, RoadLength};
Vec3 triggerCenter(int i) {
    return {0, 5, 20000.0f * static_cast<float>(i) / TriggerCount};
}
const Vec3 TriggerSize{30, 10, 6};
// Kinematic boxes sweep across the road above the top, through the trigger volumes.
Vec3 kinematicAt(int i, long step) {
    float t = static_cast<float>(step) * Dt;
    return {10.0f * std::sin(2.0f * t + static_cast<float>(i)), 5, 250.0f + 500.0f * static_cast<float>(i)};
}
const Vec3 KinematicSize{2, 2, 2};
const Vec3 PieceSize{0.5f, 0.5f, 0.5f};
constexpr float PieceMass = 0.2f;

// Same pseudo-random burst placement in every world.
struct Lcg {
    std::uint32_t s = 12345;
    float next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
};
Vec3 piecePlace(Lcg& r, float topZ) {
    float side = r.next() < 0.5f ? -1.0f : 1.0f;
    return {side * (4 + 8 * r.next()), 3 + 3 * r.next(), topZ + 40 + 40 * r.next()};
}
Vec3 heightGravity(float y, Vec3 last) {
    return y > 0 ? Vec3(0, -0.65f * y - 9.8f, 0) : last;
}

// ---- the layer's world ------------------------------------------------------

struct Sample {
    double seconds;
    long news;    // operator new calls during the step
    long bullets; // Bullet allocations during the step
};

struct AllocMark {
    long news = static_cast<long>(bench::allocationCount()), bullets = bulletCalls.load();
    Sample since(double seconds) const {
        return {seconds, static_cast<long>(bench::allocationCount()) - news, bulletCalls.load() - bullets};
    }
};

// Opens and closes the measurement around the physics system's step (order 0).
struct Bracket : System {
    bool open = false;
    static inline bool active = false;
    static inline Clock::time_point start;
    static inline std::vector<Sample>* out = nullptr;
    static inline AllocMark mark;
    void physicsStep(float) override {
        if (!active) return;
        if (open) {
            CALLGRIND_TOGGLE_COLLECT;
            mark = AllocMark{};
            start = Clock::now();
        } else {
            auto end = Clock::now();
            CALLGRIND_TOGGLE_COLLECT;
            out->push_back(mark.since(std::chrono::duration<double>(end - start).count()));
        }
    }
};

// Something for the events to reach.
class Listener : public Component {
public:
    long calls = 0;
    void onCollisionEnter(const Collision&) override { ++calls; }
    void onCollisionStay(const Collision&) override { ++calls; }
    void onCollisionExit(const Collision&) override { ++calls; }
    void onTriggerEnter(Collider&) override { ++calls; }
    void onTriggerStay(Collider&) override { ++calls; }
    void onTriggerExit(Collider&) override { ++calls; }
};

// The game's side of the scene: drive, gravity, kinematic moves, bursts.
class LayerScript : public Component {
public:
    GameObject* top = nullptr;
    Rigidbody* topBody = nullptr;
    std::vector<GameObject*> kinematic;
    long step = 0;
    Lcg rng;
    void fixedUpdate() override {
        ++step;
        Vec3 p = top->transform().position();
        if (p.z > WrapAt) top->transform().setPosition({p.x, p.y, 10});
        if (topBody->velocity().z < TopSpeed) topBody->addForce({0, 0, 100}, ForceMode::Acceleration);
        Physics::gravity = heightGravity(p.y, Physics::gravity);
        for (int i = 0; i < KinematicCount; ++i)
            kinematic[static_cast<std::size_t>(i)]->transform().setPosition(kinematicAt(i, step));
        if (step % BurstEvery == 0)
            for (int i = 0; i < BurstSize; ++i) {
                ConstructionScope built; // as a prefab is built
                GameObject* g = GameObject::create("piece");
                g->transform().setPosition(piecePlace(rng, p.z));
                g->addComponent<BoxCollider>()->setSize(PieceSize);
                g->addComponent<Rigidbody>()->setMass(PieceMass);
                destroy(g, PieceLife * Dt);
            }
    }
};

Bracket openBracket, closeBracket;

void buildLayer() {
    openBracket.open = true;
    Engine::addSystem(&openBracket, -1000);
    Engine::addSystem(&closeBracket, 1000);
    for (int i = 0; i < RoadCount; ++i) {
        GameObject* g = GameObject::create("road");
        g->tag = "ground";
        g->transform().setPosition(roadCenter(i));
        g->addComponent<BoxCollider>()->setSize(RoadSize);
    }
    for (int i = 0; i < TriggerCount; ++i) {
        GameObject* g = GameObject::create("volume");
        g->transform().setPosition(triggerCenter(i));
        auto* b = g->addComponent<BoxCollider>();
        b->setSize(TriggerSize);
        b->setIsTrigger(true);
        g->addComponent<Listener>();
    }
    GameObject* scriptObject = GameObject::create("script");
    auto* script = scriptObject->addComponent<LayerScript>();
    for (int i = 0; i < KinematicCount; ++i) {
        GameObject* g = GameObject::create("mover");
        g->transform().setPosition(kinematicAt(i, 0));
        g->addComponent<BoxCollider>()->setSize(KinematicSize);
        g->addComponent<Rigidbody>()->setIsKinematic(true);
        script->kinematic.push_back(g);
    }
    GameObject* top = GameObject::create("top");
    top->tag = "Player";
    top->transform().setPosition({0, TopRadius, 10});
    top->addComponent<SphereCollider>()->setRadius(TopRadius);
    auto* rb = top->addComponent<Rigidbody>();
    rb->setCollisionDetection(CollisionDetection::Continuous);
    top->addComponent<Listener>();
    script->top = top;
    script->topBody = rb;
}

// ---- raw Bullet -------------------------------------------------------------

class RawWorld {
public:
    explicit RawWorld(bool defaults) : defaults_(defaults) {
        config_ = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
        broadphase_ = std::make_unique<btDbvtBroadphase>();
        solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
        world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                           config_.get());
        if (!defaults_) {
            world_->setGravity(btVector3(0, 0, 0));
            world_->setForceUpdateAllAabbs(false);
        }
        for (int i = 0; i < RoadCount; ++i) addStatic(roadCenter(i), RoadSize, false);
        for (int i = 0; i < TriggerCount; ++i) addStatic(triggerCenter(i), TriggerSize, true);
        for (int i = 0; i < KinematicCount; ++i)
            kinematic_.push_back(
                addBody(kinematicAt(i, 0), std::make_unique<btBoxShape>(half(KinematicSize)), 0, true));
        top_ = addBody({0, TopRadius, 10}, std::make_unique<btSphereShape>(TopRadius), 1, false);
        // The same sweep as the layer gives a continuous body: 0.9 of its radius.
        top_->setCcdMotionThreshold(0.9f * TopRadius);
        top_->setCcdSweptSphereRadius(0.9f * TopRadius);
    }
    ~RawWorld() {
        for (auto& o : objects_) {
            if (btRigidBody* b = btRigidBody::upcast(o.get()))
                world_->removeRigidBody(b);
            else
                world_->removeCollisionObject(o.get());
        }
    }

    // The game's side, untimed: what the script decides this step.
    void script() {
        ++step_;
        btTransform tr = top_->getWorldTransform();
        if (tr.getOrigin().z() > WrapAt) {
            tr.getOrigin().setZ(10);
            top_->setCenterOfMassTransform(tr);
        }
        if (top_->getLinearVelocity().z() < TopSpeed) {
            top_->applyCentralForce(btVector3(0, 0, 100));
            top_->activate();
        }
        gravity_ = heightGravity(tr.getOrigin().y(), gravity_);
        if (step_ % BurstEvery == 0)
            for (int i = 0; i < BurstSize; ++i) {
                btRigidBody* b = addBody(piecePlace(rng_, tr.getOrigin().z()),
                                         std::make_unique<btBoxShape>(half(PieceSize)), PieceMass, false);
                pieces_.push_back({b, step_ + PieceLife});
            }
        while (!pieces_.empty() && pieces_.front().removeAt <= step_) {
            removeBody(pieces_.front().body);
            pieces_.erase(pieces_.begin());
        }
    }

    // Timed: hand Bullet this step's kinematic poses and gravity, then step.
    void physics() {
        for (int i = 0; i < KinematicCount; ++i) {
            Vec3 p = kinematicAt(i, step_);
            kinematic_[static_cast<std::size_t>(i)]->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        }
        btVector3 g(gravity_.x, gravity_.y, gravity_.z);
        if (defaults_) {
            world_->setGravity(g);
        } else if (g != appliedGravity_) {
            appliedGravity_ = g;
            for (int i = 0; i < world_->getNumCollisionObjects(); ++i)
                if (btRigidBody* b = btRigidBody::upcast(world_->getCollisionObjectArray()[i]);
                    b && !b->isStaticOrKinematicObject())
                    b->setGravity(g);
        }
        world_->stepSimulation(Dt, 0, Dt);
        // The layer's choice: rebalance the broadphase once the statics settled.
        if (!defaults_ && step_ == 3) broadphase_->optimize();
    }

private:
    static btVector3 half(Vec3 size) { return {size.x * 0.5f, size.y * 0.5f, size.z * 0.5f}; }

    // Same settings: what the layer does. Defaults: Bullet's plain calls, roads as
    // its usual static bodies, triggers as collision objects added with no filter
    // arguments (so awake, and in the default group: they pair with the roads).
    void addStatic(Vec3 c, Vec3 size, bool trigger) {
        btTransform pose(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z));
        auto shape = std::make_unique<btBoxShape>(half(size));
        std::unique_ptr<btCollisionObject> obj;
        if (defaults_ && !trigger) {
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
            info.m_startWorldTransform = pose;
            auto body = std::make_unique<btRigidBody>(info);
            world_->addRigidBody(body.get());
            obj = std::move(body);
        } else {
            obj = std::make_unique<btCollisionObject>();
            obj->setCollisionShape(shape.get());
            obj->setWorldTransform(pose);
            if (trigger) obj->setCollisionFlags(obj->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            if (defaults_) {
                world_->addCollisionObject(obj.get());
            } else {
                world_->addCollisionObject(obj.get(), btBroadphaseProxy::StaticFilter,
                                           btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
                obj->forceActivationState(ISLAND_SLEEPING);
            }
        }
        shapes_.push_back(std::move(shape));
        objects_.push_back(std::move(obj));
    }

    btRigidBody* addBody(Vec3 p, std::unique_ptr<btCollisionShape> shape, float mass, bool kinematic) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
        // The layer's default angular drag of 0.05 per second, as Bullet damping.
        info.m_angularDamping = 1.0f - std::pow(1.0f - 0.05f * Dt, 1.0f / Dt);
        auto body = std::make_unique<btRigidBody>(info);
        btRigidBody* raw = body.get();
        if (kinematic) {
            raw->setCollisionFlags(raw->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            raw->setActivationState(DISABLE_DEACTIVATION);
        }
        if (defaults_) {
            world_->addRigidBody(raw);
        } else {
            raw->setFlags(raw->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            if (!kinematic) raw->setGravity(appliedGravity_);
            world_->addRigidBody(raw, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        }
        shapes_.push_back(std::move(shape));
        objects_.push_back(std::move(body));
        return raw;
    }

    void removeBody(btRigidBody* b) {
        world_->removeRigidBody(b);
        const btCollisionShape* shape = b->getCollisionShape();
        std::erase_if(objects_, [&](auto& o) { return o.get() == b; });
        std::erase_if(shapes_, [&](auto& s) { return s.get() == shape; });
    }

    struct Piece {
        btRigidBody* body;
        long removeAt;
    };
    bool defaults_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::vector<btRigidBody*> kinematic_;
    std::vector<Piece> pieces_;
    btRigidBody* top_ = nullptr;
    Vec3 gravity_{0, -9.81f, 0};
    btVector3 appliedGravity_{0, -9.81f, 0};
    long step_ = 0;
    Lcg rng_;
};

// ---- stepping each world ----------------------------------------------------

struct Worlds {
    RawWorld raw{false};
    RawWorld rawDefaults{true};
    std::vector<Sample> layerSamples, rawSamples, defaultSamples;
    std::vector<double> eventShares;
    double layerFrameSeconds = 0; // whole frames, for the real-time factor
    long layerFrames = 0;

    // One frame of the frame loop = one physics step.
    void layerStep(std::vector<Sample>* out) {
        Bracket::out = out;
        Bracket::active = out != nullptr;
        auto t0 = Clock::now();
        Engine::frame(Dt);
        auto t1 = Clock::now();
        if (out) {
            layerFrameSeconds += std::chrono::duration<double>(t1 - t0).count();
            ++layerFrames;
            const PhysicsStepStats& s = Physics::lastStepStats();
            eventShares.push_back(s.eventsSeconds / (s.syncSeconds + s.stepSeconds + s.eventsSeconds));
        }
        Bracket::active = false;
    }
    static void rawStep(RawWorld& w, std::vector<Sample>* out) {
        w.script();
        if (!out) {
            w.physics();
            return;
        }
        CALLGRIND_TOGGLE_COLLECT;
        AllocMark mark;
        auto t0 = Clock::now();
        w.physics();
        auto t1 = Clock::now();
        CALLGRIND_TOGGLE_COLLECT;
        out->push_back(mark.since(std::chrono::duration<double>(t1 - t0).count()));
    }
    void warmUp(int n) {
        for (int i = 0; i < n; ++i) {
            layerStep(nullptr);
            rawStep(raw, nullptr);
            rawStep(rawDefaults, nullptr);
        }
    }
    // Alternating blocks; `dump` marks each block for callgrind.
    void measure(int rounds, int block, bool dump) {
        for (int r = 0; r < rounds; ++r) {
            if (dump) CALLGRIND_ZERO_STATS;
            for (int i = 0; i < block; ++i) layerStep(&layerSamples);
            if (dump) CALLGRIND_DUMP_STATS_AT("layer");
            for (int i = 0; i < block; ++i) rawStep(raw, &rawSamples);
            if (dump) CALLGRIND_DUMP_STATS_AT("raw");
            for (int i = 0; i < block; ++i) rawStep(rawDefaults, &defaultSamples);
            if (dump) CALLGRIND_DUMP_STATS_AT("rawdefaults");
        }
    }
};

Worlds* worlds = nullptr;
constexpr int WarmUpSteps = 1000; // four bursts, the first pieces already gone

// ---- Google Benchmark cases: each steps its own world on ----------------------

void BM_LayerStep(benchmark::State& state) {
    std::vector<Sample> samples;
    samples.reserve(1 << 16);
    for (auto _ : state) {
        samples.clear();
        worlds->layerStep(&samples);
        state.SetIterationTime(samples.back().seconds);
    }
}
void BM_RawStep(benchmark::State& state) {
    std::vector<Sample> samples;
    samples.reserve(1 << 16);
    for (auto _ : state) {
        samples.clear();
        Worlds::rawStep(worlds->raw, &samples);
        state.SetIterationTime(samples.back().seconds);
    }
}
void BM_RawDefaultsStep(benchmark::State& state) {
    std::vector<Sample> samples;
    samples.reserve(1 << 16);
    for (auto _ : state) {
        samples.clear();
        Worlds::rawStep(worlds->rawDefaults, &samples);
        state.SetIterationTime(samples.back().seconds);
    }
}
BENCHMARK(BM_LayerStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_RawStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_RawDefaultsStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

// ---- figures ----------------------------------------------------------------

struct Figures {
    double median = 0, p99 = 0, mean = 0;
    double newPerStep = 0, bulletPerStep = 0;
};
Figures figures(const std::vector<Sample>& samples) {
    std::vector<double> t;
    double sum = 0;
    long news = 0, bullets = 0;
    for (const Sample& s : samples) {
        t.push_back(s.seconds);
        sum += s.seconds;
        news += s.news;
        bullets += s.bullets;
    }
    std::sort(t.begin(), t.end());
    Figures f;
    if (t.empty()) return f;
    f.median = t[t.size() / 2];
    f.p99 = t[std::min(t.size() - 1, static_cast<std::size_t>(t.size() * 0.99))];
    f.mean = sum / static_cast<double>(t.size());
    f.newPerStep = static_cast<double>(news) / static_cast<double>(samples.size());
    f.bulletPerStep = static_cast<double>(bullets) / static_cast<double>(samples.size());
    return f;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Callgrind run: the same blocks, fewer of them, counted instructions per step by side.
constexpr int InstrRounds = 4;
constexpr int InstrBlock = 100;

int runInstrChild() {
    Worlds w;
    worlds = &w;
    buildLayer();
    w.warmUp(WarmUpSteps);
    w.measure(InstrRounds, InstrBlock, true);
    return 0;
}

// Instructions per step of each side from the dump files, or an empty map.
std::map<std::string, double> callgrindCounts(const char* self) {
    std::map<std::string, double> perStep;
    if (!SPIN_HAVE_CALLGRIND || std::system("valgrind --version >/dev/null 2>&1") != 0) return perStep;
    char dirTemplate[] = "/tmp/bench_physics_cgXXXXXX";
    if (!mkdtemp(dirTemplate)) return perStep;
    std::filesystem::path dir(dirTemplate);
    std::string cmd = std::string("valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=") +
                      (dir / "cg.out").string() + " " + self + " --instr-child >/dev/null 2>" + (dir / "log").string();
    int rc = std::system(cmd.c_str());
    std::map<std::string, double> total;
    if (rc == 0)
        for (auto& entry : std::filesystem::directory_iterator(dir)) {
            std::ifstream in(entry.path());
            std::string line, tag;
            double count = -1;
            while (std::getline(in, line)) {
                const std::string trigger = "desc: Trigger: Client Request: ";
                if (line.rfind(trigger, 0) == 0) tag = line.substr(trigger.size());
                if (line.rfind("summary: ", 0) == 0 || line.rfind("totals: ", 0) == 0)
                    count = std::atof(line.substr(line.find(' ') + 1).c_str());
            }
            if (!tag.empty() && count >= 0) total[tag] += count;
        }
    else
        std::fprintf(stderr, "callgrind run failed (%d); see %s\n", rc, (dir / "log").c_str());
    for (auto& [tag, count] : total) perStep[tag] = count / (InstrRounds * InstrBlock);
    if (rc == 0) std::filesystem::remove_all(dir);
    return perStep;
}
} // namespace

int main(int argc, char** argv) {
    btAlignedAllocSetCustom(bulletAlloc, bulletFree);
    if (argc > 1 && std::strcmp(argv[1], "--instr-child") == 0) return runInstrChild();

    Worlds w;
    worlds = &w;
    buildLayer();
    w.warmUp(WarmUpSteps);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Alternating blocks of 250 steps: each block holds one burst.
    w.layerSamples.reserve(20000);
    w.rawSamples.reserve(20000);
    w.defaultSamples.reserve(20000);
    w.eventShares.reserve(20000);
    w.measure(40, BurstEvery, false);
    Figures layer = figures(w.layerSamples), raw = figures(w.rawSamples), defaults = figures(w.defaultSamples);
    double realtime = (static_cast<double>(w.layerFrames) * Dt) / w.layerFrameSeconds;
    double eventsShare = median(w.eventShares);

    std::error_code ec;
    std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    std::map<std::string, double> instr = callgrindCounts(ec ? argv[0] : self.c_str());
    bool haveInstr = instr.count("layer") && instr.count("raw") && instr.count("rawdefaults");

    // What the layer adds: its own allocations, and any Bullet makes beyond raw Bullet's.
    double added = layer.newPerStep + std::max(0.0, layer.bulletPerStep - raw.bulletPerStep);

    std::printf("\nper physics step, %zu steps each in alternating blocks of %d:\n", w.layerSamples.size(), BurstEvery);
    auto row = [&](const char* name, const Figures& f, const char* tag) {
        std::printf("  %-13s median %6.1f us  p99 %6.1f us  mean %6.1f us  allocs/step: new %.3f bullet %.3f", name,
                    f.median * 1e6, f.p99 * 1e6, f.mean * 1e6, f.newPerStep, f.bulletPerStep);
        if (haveInstr) std::printf("  instr %.0f", instr[tag]);
        std::printf("\n");
    };
    row("layer", layer, "layer");
    row("raw", raw, "raw");
    row("raw defaults", defaults, "rawdefaults");
    std::printf("  events and dispatch: median %.1f%% of the layer's step; whole frames run %.0fx real time\n",
                eventsShare * 100, realtime);
    if (!haveInstr) std::printf("  (no instruction counts: valgrind with callgrind.h is needed)\n");

    char summary[512];
    std::snprintf(summary, sizeof summary,
                  "physics_step layer_us=%.2f raw_us=%.2f raw_defaults_us=%.2f ratio_time=%.3f ratio_instr=%s "
                  "ratio_vs_raw_defaults=%.3f events_share=%.4f alloc_per_step=%.3f realtime_x=%.0f",
                  layer.median * 1e6, raw.median * 1e6, defaults.median * 1e6, layer.median / raw.median,
                  haveInstr ? std::to_string(instr["layer"] / instr["raw"]).c_str() : "nan",
                  layer.median / defaults.median, eventsShare, added, realtime);
    bench::printSummary(summary);
    return 0;
}
