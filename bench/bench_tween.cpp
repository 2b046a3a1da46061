// Tween stage costs: a frame with 1,000 tweens running, heap allocations per
// frame with tweens running, and with tweens ending and being made again from
// their completion callbacks (pooled records).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

using namespace spin;

namespace {
constexpr float frameDt = 1.0f / 60.0f;
constexpr int tweenCount = 1000;

// Endless tweens of every kind the game uses, spread over n objects.
void buildRunning(int n) {
    static float sink = 0;
    for (int i = 0; i < n; ++i) {
        GameObject* g = GameObject::create("t");
        float f = static_cast<float>(i);
        switch (i % 6) {
        case 0: Tween::moveTo(g, {f, 1, 2}, 0.7f).ease(Ease::InOutSine).loops(-1, Loop::PingPong); break;
        case 1: Tween::rotateBy(g, {0, 0, 1}, 1.3f).ease(Ease::Linear).loops(-1); break;
        case 2: Tween::scaleTo(g, Vec3(1.5f), 0.5f).ease(Ease::OutBack).loops(-1, Loop::PingPong); break;
        case 3: Tween::shakePosition(g, {2, 1, 0}, 0.6f).local().loops(-1); break;
        case 4: Tween::moveAlong(g, {{0, 0, 10}, {10, 0, 20}, {0, 0, 30}}, 2.0f).orientToPath(0.6f).loops(-1); break;
        case 5: Tween::value<float>(g, 0.0f, 1.0f, 0.9f, [](float v) { sink += v; }).loops(-1, Loop::PingPong); break;
        }
    }
}

// Pulses that start each half from the other's completion, as the interface effects do.
class Pulse : public Component {
public:
    float half = 0.1f;
    void start() override { grow(); }
    void grow() {
        Tween::scaleTo(gameObject(), Vec3(1.2f), half).ease(Ease::InOutSine).link(this).onComplete([this] {
            shrink();
        });
    }
    void shrink() {
        Tween::scaleTo(gameObject(), Vec3(1), half).ease(Ease::InOutSine).link(this).onComplete([this] { grow(); });
    }
};

void buildChurn(int n) {
    for (int i = 0; i < n; ++i) {
        auto* p = GameObject::create("p")->addComponent<Pulse>();
        p->half = 0.05f + 0.001f * static_cast<float>(i % 50);
    }
}

double medianFrameMicros(int frames) {
    std::vector<double> t;
    t.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        auto a = std::chrono::steady_clock::now();
        Engine::frame(frameDt);
        auto b = std::chrono::steady_clock::now();
        t.push_back(std::chrono::duration<double, std::micro>(b - a).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

double allocationsPerFrame(int frames) {
    auto before = bench::allocationCount();
    Engine::runFrames(frames, frameDt);
    return static_cast<double>(bench::allocationCount() - before) / frames;
}

void BM_Frame1000Tweens(benchmark::State& state) {
    Engine::reset();
    buildRunning(tweenCount);
    Engine::runFrames(5, frameDt);
    for (auto _ : state) Engine::frame(frameDt);
    Engine::reset();
}
BENCHMARK(BM_Frame1000Tweens)->Unit(benchmark::kMicrosecond);

void BM_Frame1000EmptyObjects(benchmark::State& state) {
    Engine::reset();
    for (int i = 0; i < tweenCount; ++i) GameObject::create("t");
    Engine::runFrames(5, frameDt);
    for (auto _ : state) Engine::frame(frameDt);
    Engine::reset();
}
BENCHMARK(BM_Frame1000EmptyObjects)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Frame cost with and without the tweens, measured alternately so that both see the same machine state.
    double withTweens = 0, without = 0;
    for (int round = 0; round < 3; ++round) {
        Engine::reset();
        buildRunning(tweenCount);
        Engine::runFrames(30, frameDt);
        withTweens += medianFrameMicros(1000) / 3;
        Engine::reset();
        for (int i = 0; i < tweenCount; ++i) GameObject::create("t");
        Engine::runFrames(30, frameDt);
        without += medianFrameMicros(1000) / 3;
    }

    Engine::reset();
    buildRunning(tweenCount);
    Engine::runFrames(120, frameDt);
    double runningAllocs = allocationsPerFrame(600);

    Engine::reset();
    buildChurn(500);
    Engine::runFrames(240, frameDt); // pool and callbacks warmed up
    double churnAllocs = allocationsPerFrame(600);
    // Each pulse makes one tween per half (0.05..0.1 s): several thousand tweens made per second.
    double madePerSecond = 0;
    for (int i = 0; i < 500; ++i) madePerSecond += 1.0 / (0.05 + 0.001 * (i % 50));
    Engine::reset();

    char line[320];
    std::snprintf(line, sizeof line,
                  "tween_frame tweens=%d frame_us=%.2f empty_frame_us=%.2f tween_ns=%.1f alloc_per_frame=%.3f "
                  "churn_tweens_per_s=%.0f churn_alloc_per_frame=%.3f",
                  tweenCount, withTweens, without, (withTweens - without) * 1000.0 / tweenCount, runningAllocs,
                  madePerSecond, churnAllocs);
    bench::printSummary(line);
    return 0;
}
