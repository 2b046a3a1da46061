/*
 * Keeps a list of enabled canvases and turns it into a laid-out, sorted interface once a frame.
 * Enabling a canvas adds it to the list and installs the frame system; updateLayouts() then
 * rebuilds the draw order, fits the root screen canvases to the window, applies grids and places
 * the rectangles. drawOrder() hands out that same list, so a newly enabled canvas appears in it
 * only after the next updateLayouts().
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Statics.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace spin {
namespace {
struct CanvasState {
    std::vector<Canvas*> enabled; // every enabled canvas, nested ones too
    std::vector<Canvas*> order;   // enabled root canvases in draw order
    unsigned long long nextOrder = 0;
    CanvasState() {
        enabled.reserve(64);
        order.reserve(64);
    }
};
CanvasState& canvases() {
    static CanvasState s;
    // The reset is registered once, on first use. It empties both lists but leaves nextOrder
    // counting on, so enable numbers are not reused after it.
    static const bool registered = [] {
        Statics::registerReset([] {
            s.enabled.clear();
            s.order.clear();
        });
        return true;
    }();
    (void)registered;
    return s;
}

// Lays the interface out once a frame, before input turns pointers into
// events. Before drawing only what changed since then is placed again, which
// costs nothing when nothing did (and nothing is drawn headless).
class UiSystem : public System {
public:
    void beginFrame() override { Canvas::updateLayouts(); }
    void render() override { RectTransform::flushLayouts(); }
};

void installUiSystem() {
    static UiSystem system;
    static bool installed = false; // systems outlive Engine::reset, so this does too
    if (installed) return;
    installed = true;
    Engine::addSystem(&system, -200);
}

// Pre-order walk: a parent's graphic comes before its children's, and later siblings come last,
// which gives back to front. An inactive or dying object drops its whole branch. Nested canvases
// are walked in place, so their own sortingOrder has no effect here.
void collect(Transform& t, std::vector<Graphic*>& out) {
    GameObject& g = t.gameObject();
    if (!g.activeInHierarchy() || g.isDestroying()) return;
    if (auto* rt = g.getComponent<RectTransform>())
        if (Graphic* gr = rt->graphic()) out.push_back(gr);
    for (Transform* c : t.children()) collect(*c, out);
}
} // namespace

Canvas* Canvas::create(std::string name, int order, Transform* parent) {
    GameObject* go = GameObject::create(std::move(name), parent);
    go->addComponent<RectTransform>();
    auto* canvas = go->addComponent<Canvas>();
    canvas->sortingOrder = order;
    go->addComponent<CanvasScaler>();
    // The scaler was added after the canvas, and scaleFactor() is 1 without one, so the size has
    // to be worked out again here.
    canvas->fitToScreen(); // elements built under it right away see the window's size
    return canvas;
}

bool Canvas::isRootCanvas() const {
    // The walk starts at the parent, so a canvas does not count itself. It does not ask whether a
    // canvas found above is enabled.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<Canvas>()) return false;
    return true;
}

float Canvas::scaleFactor() const {
    if (!isScreenSpace()) return 1;
    auto* scaler = gameObject().getComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1;
    return scaler->scaleFor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

RectTransform& Canvas::rectTransform() const {
    return RectTransform::of(gameObject());
}

Vec2 Canvas::screenToCanvas(Vec2 screen) const {
    Vec2 local{0};
    rectTransform().screenToLocal(screen, local);
    return local;
}

Vec2 Canvas::canvasToScreen(Vec2 p) const {
    return Vec2(transform().localToWorld() * Vec4(p.x, p.y, 0, 1));
}

void Canvas::collectGraphics(std::vector<Graphic*>& out) const {
    collect(transform(), out);
}

void Canvas::layout() {
    fitToScreen();
    GridLayout::applyAll();
    RectTransform::layoutSubtree(rectTransform());
}

void Canvas::fitToScreen() {
    RectTransform& rt = rectTransform();
    if (isScreenSpace() && isRootCanvas()) {
        // Example with the default scaler: a 540 x 960 window gives s = 0.5, a size of 1080 x 1920
        // units and a centre at pixel (270, 480). Each setter below runs only when its value
        // differs, so an unchanged window writes nothing.
        const float s = scaleFactor();
        const Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
        if (rt.sizeDelta() != screen / s) rt.setSizeDelta(screen / s);
        if (rt.pivot() != Vec2(0.5f)) rt.setPivot(Vec2(0.5f));
        Transform& t = transform();
        const Vec3 centre{screen.x * 0.5f, screen.y * 0.5f, 0};
        if (t.position() != centre) t.setPosition(centre);
        if (t.rotation() != math::identity()) t.setRotation(math::identity());
        Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3(1);
        // Cancels the scale inherited from a parent, so that one unit still covers s pixels: s =
        // 0.5 under a parent scaled by 2 gives a local scale of 0.25. The tolerance below keeps
        // rounding in this division from causing a write every frame.
        Vec3 want = Vec3(s) / parentScale;
        if (glm::any(glm::greaterThan(glm::abs(t.localScale() - want), Vec3(1e-6f)))) t.setLocalScale(want);
    }
}

void Canvas::awake() {
    RectTransform::of(gameObject());
}

void Canvas::onEnable() {
    auto& s = canvases();
    // Enabling again takes a new number, which moves the canvas behind its equals in sortingOrder.
    enableOrder_ = ++s.nextOrder;
    s.enabled.push_back(this);
    installUiSystem();
    fitToScreen();
}

void Canvas::onDisable() {
    auto& s = canvases();
    std::erase(s.enabled, this);
    // The draw order is rebuilt only in updateLayouts(), so the pointer is removed here too
    // instead of lingering until then.
    std::erase(s.order, this);
}

void Canvas::updateLayouts() {
    auto& s = canvases();
    s.order.clear();
    for (Canvas* c : s.enabled)
        if (c->isRootCanvas()) s.order.push_back(c);
    // Insertion sort: stable, and no allocation for the handful of canvases a scene has.
    for (std::size_t i = 1; i < s.order.size(); ++i) {
        Canvas* c = s.order[i];
        std::size_t j = i;
        // Orders 0, 5, 0 enabled in that sequence come out as first, third, second: the tie at 0
        // goes to the earlier enabled.
        auto before = [](const Canvas* a, const Canvas* b) {
            return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                      : a->enableOrder_ < b->enableOrder_;
        };
        while (j > 0 && before(c, s.order[j - 1])) {
            s.order[j] = s.order[j - 1];
            --j;
        }
        s.order[j] = c;
    }
    // Sizes flow downwards: roots take the window's size first, then grids are applied, and the
    // flush comes last to pick up the changes of both.
    for (std::size_t i = 0; i < s.order.size(); ++i) s.order[i]->fitToScreen();
    GridLayout::applyAll();
    RectTransform::flushLayouts();
}

const std::vector<Canvas*>& Canvas::drawOrder() {
    return canvases().order;
}

} // namespace spin
