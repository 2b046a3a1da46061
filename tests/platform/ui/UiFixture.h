#pragma once
// Small interface scenes for the toolkit tests: a screen canvas at the
// reference resolution and boxes placed on it in canvas units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace uitest {

using namespace spin;

// Writes every pointer event it receives into a shared log as "label.event".
class Recorder : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public PointerEnterHandler,
                 public PointerExitHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler {
public:
    static inline std::vector<std::string> log;
    std::string label;
    std::vector<Vec2> drags; // delta of every drag event
    PointerEvent last;

    void note(const char* what, const PointerEvent& e) {
        log.push_back(label + "." + what);
        last = e;
    }
    void onPointerDown(const PointerEvent& e) override { note("down", e); }
    void onPointerUp(const PointerEvent& e) override { note("up", e); }
    void onPointerClick(const PointerEvent& e) override { note("click", e); }
    void onPointerEnter(const PointerEvent& e) override { note("enter", e); }
    void onPointerExit(const PointerEvent& e) override { note("exit", e); }
    void onBeginDrag(const PointerEvent& e) override { note("begin", e); }
    void onDrag(const PointerEvent& e) override {
        note("drag", e);
        drags.push_back(e.delta);
    }
    void onEndDrag(const PointerEvent& e) override { note("end", e); }
};

// Only presses and releases: no drag, no click, no hover.
class PressOnly : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    int downs = 0, ups = 0;
    void onPointerDown(const PointerEvent&) override { ++downs; }
    void onPointerUp(const PointerEvent&) override { ++ups; }
};

class UiTest : public testing::Test {
protected:
    Canvas* canvas = nullptr;

    void SetUp() override {
        Recorder::log.clear();
        Screen::setSize(1080, 1920);
        canvas = Canvas::create("Canvas");
        Input::install();
    }

    // A centred-anchor box at `pos` (canvas units from the canvas centre) with an image.
    RectTransform* box(const std::string& name, Vec2 pos, Vec2 size, Transform* parent = nullptr) {
        auto* rt = RectTransform::create(name, parent ? parent : &canvas->transform());
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(pos);
        rt->gameObject().addComponent<Image>();
        return rt;
    }
    Recorder* record(RectTransform* rt) {
        auto* r = rt->gameObject().addComponent<Recorder>();
        r->label = rt->gameObject().name;
        return r;
    }
    static void frame() { Engine::frame(1.0f / 60.0f); }
    // Screen point of a canvas point, after the layout of this frame.
    Vec2 at(Vec2 canvasPoint) {
        Canvas::updateLayouts();
        return canvas->canvasToScreen(canvasPoint);
    }
    static void press(Vec2 p) {
        Input::injectPointerDown(p);
        frame();
    }
    static void move(Vec2 p) {
        Input::injectPointerMove(p);
        frame();
    }
    static void release(Vec2 p) {
        Input::injectPointerUp(p);
        frame();
    }
    static void tap(Vec2 p) {
        press(p);
        release(p);
    }
    static std::vector<std::string> takeLog() {
        auto out = Recorder::log;
        Recorder::log.clear();
        return out;
    }
};

} // namespace uitest
