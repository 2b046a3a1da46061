// Interface costs: a frame of a HUD-sized interface (about 300 elements, a
// scrolling grid and the steering pad) with a finger dragging the pad, the
// cost of one hit test, and heap allocations per frame in steady state.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/SteeringTarget.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

using namespace spin;

namespace {
// The steering pad's reading of drags, as the game's pad does it.
class Pad : public Component, public PointerDownHandler, public PointerUpHandler, public DragHandler {
public:
    // Horizontal movement of the latest drag times 3; it falls back to 0 on release or when an
    // update passes without a drag.
    float value = 0;
    // Set by onDrag() and consumed by update(), so a finger that rests on the pad without moving
    // reads as 0.
    bool dragged = false;
    void onPointerDown(const PointerEvent&) override {}
    void onPointerUp(const PointerEvent&) override { value = 0; }
    void onDrag(const PointerEvent& e) override {
        dragged = true;
        value = e.delta.x * 3;
    }
    void update() override {
        // A drag since the last update keeps its value through this one; clearing the flag
        // afterwards makes the next update demand a new drag.
        if (!dragged) value = 0;
        dragged = false;
    }
};

RectTransform* element(const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
    auto* rt = RectTransform::create(name, parent);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return rt;
}

// Returns the number of interface elements built.
int buildHud() {
    // Counts what element() makes, without the canvas: 1 pad, 60 * 2 widgets and labels, 2 for the
    // list and its content, 30 * 3 for the items, 213 in all. Keep it in step when adding
    // elements, as main() prints it.
    int n = 0;
    Canvas* hud = Canvas::create("HUD");
    Transform* root = &hud->transform();
    auto* pad = element("pad", root, {0, -480}, {1080, 960});
    // Fully transparent, so the pad covers its area without showing.
    pad->gameObject().addComponent<Image>()->color = Color::clear();
    pad->gameObject().addComponent<Pad>();
    pad->gameObject().addComponent<SteeringTarget>();
    ++n;
    for (int i = 0; i < 60; ++i) { // score, labels, icons, buttons around the edges
        // Six rows, stepping right by 17 each time: i = 0 lands at (-500, 800) and i = 59 at (503,
        // 500).
        auto* rt = element("w" + std::to_string(i), root, {-500.0f + 17 * i, 800.0f - (i % 6) * 60}, {120, 50});
        rt->gameObject().addComponent<Image>();
        auto* label = element("t", &rt->transform(), {0, 0}, {120, 50});
        label->gameObject().addComponent<Text>()->text = "$" + std::to_string(i * 37);
        // Every fifth widget is a button, 12 of the 60.
        if (i % 5 == 0) rt->gameObject().addComponent<Button>();
        n += 2;
    }
    auto* view = element("list", root, {0, 200}, {900, 600});
    view->gameObject().addComponent<Image>();
    view->gameObject().addComponent<RectMask>();
    auto* content = element("content", &view->transform(), {0, 0}, {0, 0});
    // Anchored along the top edge of the view with a pivot at the top centre, so the content takes
    // the view's width and grows downward.
    content->setAnchors({0, 1}, {1, 1});
    content->setPivot({0.5f, 1});
    auto* grid = content->gameObject().addComponent<GridLayout>();
    grid->cellSize = {280, 200};
    grid->spacing = {10, 10};
    grid->constraint = GridConstraint::FixedColumnCount;
    // Three columns need 3 * 280 + 2 * 10 = 860 of the view's 900 width. The 30 items make ten
    // rows, 10 * 200 + 9 * 10 = 2090 high against a view of 600, so the list has something to
    // scroll.
    grid->constraintCount = 3;
    grid->fitHeight = true;
    view->gameObject().addComponent<ScrollView>()->content = content;
    n += 2;
    for (int i = 0; i < 30; ++i) {
        auto* item = element("item" + std::to_string(i), &content->transform(), {0, 0}, {1, 1});
        item->gameObject().addComponent<Image>();
        item->gameObject().addComponent<Button>();
        auto* face = element("face", &item->transform(), {0, 20}, {120, 120});
        face->gameObject().addComponent<Image>();
        auto* name = element("name", &item->transform(), {0, -70}, {260, 40});
        name->gameObject().addComponent<Text>()->text = "Spinner " + std::to_string(i);
        n += 3;
    }
    return n;
}

// One frame with a finger swiping on the pad, back and forth.
void swipeFrame(int i) {
    // A triangle wave of 12 per frame: x climbs from 300 at i = 0 to 540 at i = 20, then falls to
    // 312 at i = 39 and is back at 300 at i = 40. Consecutive values of i never give the same x,
    // so each such frame carries a real move.
    float x = 300.0f + static_cast<float>((i % 40) < 20 ? (i % 20) : 20 - (i % 20)) * 12.0f;
    // The move is injected before the frame so that this frame handles it.
    Input::injectPointerMove({x, 300}, 0);
    Engine::frame(1.0f / 60.0f);
}

// Builds the interface and leaves a finger down on it, so that later calls of swipeFrame()
// continue the same drag. The press is at the x of swipeFrame(0), and the 30 frames get first-time
// work out of the way before anything is measured.
void start() {
    Engine::reset();
    buildHud();
    Input::injectPointerDown({300, 300}, 0);
    for (int i = 0; i < 30; ++i) swipeFrame(i);
}

void BM_HudFrameWithSwipe(benchmark::State& state) {
    start();
    int i = 0;
    for (auto _ : state) swipeFrame(i++);
    Engine::reset();
}
BENCHMARK(BM_HudFrameWithSwipe)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    start();
    // No frame runs between the casts, so each one tests the same unchanged interface.
    for (auto _ : state) benchmark::DoNotOptimize(EventSystem::raycast({540, 1160}));
    Engine::reset();
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

// Times each step on its own and returns the median, which a few slow outliers hardly move. The
// step is a plain function pointer, so a lambda passed here can't capture anything.
double medianMicros(int runs, void (*step)(int)) {
    std::vector<double> t;
    t.reserve(static_cast<std::size_t>(runs));
    for (int i = 0; i < runs; ++i) {
        auto a = std::chrono::steady_clock::now();
        step(i);
        auto b = std::chrono::steady_clock::now();
        t.push_back(std::chrono::duration<double, std::micro>(b - a).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    Engine::reset();
    const int elements = buildHud();
    // The first build only served to get the element count; start() builds its own.
    Engine::reset();
    start();
    double frameUs = medianMicros(2000, swipeFrame);
    double raycastUs = medianMicros(2000, [](int) { benchmark::DoNotOptimize(EventSystem::raycast({540, 1160})); });

    // Allocations per frame: finger swipes, then keyboard steering, in steady state.
    const int frames = 600;
    auto before = bench::allocationCount();
    for (int i = 0; i < frames; ++i) swipeFrame(i);
    double swipeAllocs = static_cast<double>(bench::allocationCount() - before) / frames;
    // The finger goes up before the key goes down, so the second count has keyboard input alone.
    // The 30 frames after it keep the cost of the switch out of the count.
    Input::injectPointerUp({300, 300}, 0);
    Input::injectKeyDown(SDL_SCANCODE_RIGHT);
    for (int i = 0; i < 30; ++i) Engine::frame(1.0f / 60.0f);
    // Read again after those frames, or they would be charged to the keyboard figure.
    before = bench::allocationCount();
    for (int i = 0; i < frames; ++i) Engine::frame(1.0f / 60.0f);
    double keyAllocs = static_cast<double>(bench::allocationCount() - before) / frames;
    Engine::reset();

    char line[256];
    std::snprintf(
        line, sizeof line,
        "ui_frame elements=%d frame_us=%.2f raycast_us=%.2f alloc_per_frame_swipe=%.3f alloc_per_frame_keys=%.3f",
        elements, frameUs, raycastUs, swipeAllocs, keyAllocs);
    bench::printSummary(line);
    return 0;
}
