#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"
#include "platform/input/Input.h"
#include "platform/input/SteeringTarget.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Toggle.h"

namespace spin {
namespace {

constexpr int ringSortingOrder = 32000; // over every screen and dialog
constexpr std::size_t historyDepth = 8;
constexpr float stickPress = 0.5f;

struct NavState {
    Ref<Selectable> focus;
    std::vector<Ref<Selectable>> covered; // focus taken by what opened over it, latest last
    bool ringShown = false;
    bool held = false;    // something waits for the next key (a key being bound)
    int idleScans = 0;    // frames to wait before looking again for something to focus
    bool guessed = false; // the focus went to the largest control, not to a marked main action
    int guessScans = 0;   // frames to wait before looking again for the marked one
    std::array<bool, 4> stickHeld{};
    Ref<GameObject> ring;
    std::array<Ref<RectTransform>, 8> bars; // four dark edges, then four bright ones inside them
    Ref<Canvas> ringCanvas;
    Rect ringRect;
    std::vector<Selectable*> scratch;
};

NavState& nav() {
    static NavState s;
    static const bool registered = [] {
        Statics::registerReset([] { s = NavState{}; });
        return true;
    }();
    (void)registered;
    return s;
}

enum class Dir { Left, Right, Up, Down };

Vec2 unit(Dir d) {
    switch (d) {
    case Dir::Left: return {-1, 0};
    case Dir::Right: return {1, 0};
    case Dir::Up: return {0, 1};
    case Dir::Down: return {0, -1};
    }
    return {0, 0};
}

bool hitsOwnBranch(GameObject& g, Vec2 point) {
    for (GameObject* hit = EventSystem::raycast(point); hit;) {
        if (hit == &g) return true;
        Transform* up = hit->transform().parent();
        hit = up ? &up->gameObject() : nullptr;
    }
    return false;
}

// A press there would reach the element: at its centre, or (a badge or an icon
// of another branch lying on the centre) at one of four points around it.
bool reachable(GameObject& g) {
    auto* rt = g.getComponent<RectTransform>();
    if (!rt) return false;
    // Only the part on the screen counts: a control pushed off it cannot be pressed.
    const Rect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const Rect r = rt->worldBounds().intersect(screen);
    if (r.width < 1 || r.height < 1) return false;
    if (hitsOwnBranch(g, r.center())) return true;
    for (Vec2 f : {Vec2(0.25f, 0.25f), Vec2(0.75f, 0.25f), Vec2(0.25f, 0.75f), Vec2(0.75f, 0.75f)})
        if (hitsOwnBranch(g, r.min() + f * r.size())) return true;
    return false;
}

bool visibleOnTop(Selectable* s) {
    if (!s || !s->isActiveAndEnabled() || s->isDestroying()) return false;
    GameObject& g = s->gameObject();
    return g.activeInHierarchy() && !g.isDestroying() && reachable(g);
}

bool usable(Selectable* s) {
    return s && s->isInteractable() && visibleOnTop(s);
}

bool steeringIsOn() {
    SteeringTarget* t = SteeringTarget::current();
    return t && t->gameObject().activeInHierarchy() && reachable(t->gameObject());
}

// Every control a player could press now, in hierarchy order (canvases bottom to top).
std::vector<Selectable*>& candidates() {
    auto& out = nav().scratch;
    out.clear();
    for (Canvas* c : Canvas::drawOrder()) {
        if (!c->isScreenSpace() || c == nav().ringCanvas.get()) continue;
        c->gameObject().visit(false, [&](GameObject& g) {
            if (auto* s = g.getComponent<Selectable>(); s && usable(s)) out.push_back(s);
            return true;
        });
    }
    return out;
}

Rect boundsOf(const Selectable& s) {
    return RectTransform::of(const_cast<Selectable&>(s).gameObject()).worldBounds();
}

// The control marked as the main action, else the largest (the first of equals).
Selectable* mainAction(const std::vector<Selectable*>& all) {
    Selectable* best = nullptr;
    float bestArea = -1;
    for (Selectable* s : all) {
        if (s->focusFirst) return s;
        const Rect r = boundsOf(*s);
        if (float area = r.width * r.height; area > bestArea + 0.5f) {
            best = s;
            bestArea = area;
        }
    }
    return best;
}

bool nested(const Selectable& a, const Selectable& b) {
    auto within = [](const Selectable& inner, const Selectable& outer) {
        for (const Transform* t = inner.transform().parent(); t; t = t->parent())
            if (t == &outer.transform()) return true;
        return false;
    };
    return within(a, b) || within(b, a);
}

// The nearest control in direction `d`: those whose span across the direction
// overlaps the focused one's come first, then the distance along it. Outside
// that span only controls within 45 degrees of the direction count, and a
// control inside the focused one (a portrait on a card) is left to Tab.
Selectable* neighbour(const Selectable& from, Dir d, const std::vector<Selectable*>& all) {
    const Rect a = boundsOf(from);
    const Vec2 dir = unit(d);
    const Vec2 across{std::abs(dir.y), std::abs(dir.x)};
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : all) {
        if (s == &from || nested(*s, from)) continue;
        const Rect b = boundsOf(*s);
        const Vec2 offset = b.center() - a.center();
        if (glm::dot(offset, dir) < 1) continue;
        // Gap between facing edges along the direction (0 when they overlap).
        const float aFar = glm::dot(dir, a.center()) + glm::dot(glm::abs(dir), a.size()) * 0.5f;
        const float bNear = glm::dot(dir, b.center()) - glm::dot(glm::abs(dir), b.size()) * 0.5f;
        const float gap = std::max(0.0f, bNear - aFar);
        // Gap between the spans across the direction (0 when they overlap).
        const float aLo = glm::dot(across, a.min()), aHi = glm::dot(across, a.max());
        const float bLo = glm::dot(across, b.min()), bHi = glm::dot(across, b.max());
        const float side = std::max(0.0f, std::max(bLo - aHi, aLo - bHi));
        const float drift = std::abs(glm::dot(across, offset));
        if (side > 0 && drift > glm::dot(offset, dir)) continue;
        const float score = gap + 2 * side + 0.1f * drift + (side > 0 ? 1e5f : 0);
        if (!best || score < bestScore) {
            best = s;
            bestScore = score;
        }
    }
    return best;
}

Selectable* inOrder(const Selectable* from, int step, const std::vector<Selectable*>& all) {
    if (all.empty()) return nullptr;
    auto it = std::find(all.begin(), all.end(), from);
    if (it == all.end()) return step > 0 ? all.front() : all.back();
    const auto n = static_cast<long>(all.size());
    const long i = ((it - all.begin()) + step + n) % n;
    return all[static_cast<std::size_t>(i)];
}

void press(Selectable& s) {
    if (auto* b = dynamic_cast<Button*>(&s))
        b->click();
    else if (auto* t = dynamic_cast<Toggle*>(&s))
        t->setIsOn(!t->isOn());
    else if (auto* f = dynamic_cast<InputField*>(&s))
        EventSystem::setFocus(f);
}

bool keyOrPad(SDL_Scancode k, SDL_GameControllerButton b) {
    return Input::keyDownFree(k) || Input::gamepadButtonDown(b);
}

// Left stick pushed past half way this frame, per direction.
bool stickPushed(Dir d) {
    float v = 0;
    for (int i = 0; i < Input::gamepadCount(); ++i) {
        const float x = Input::gamepadAxis(i, SDL_CONTROLLER_AXIS_LEFTX);
        const float y = -Input::gamepadAxis(i, SDL_CONTROLLER_AXIS_LEFTY); // pads report down as positive
        v = std::max(v, glm::dot(Vec2(x, y), unit(d)));
    }
    auto& held = nav().stickHeld[static_cast<std::size_t>(d)];
    const bool pushed = v >= stickPress && !held;
    held = v >= stickPress * 0.8f;
    return pushed;
}

bool dirPressed(Dir d) {
    bool stick = stickPushed(d); // always read, so the stick's state stays current
    switch (d) {
    case Dir::Left: return keyOrPad(SDL_SCANCODE_LEFT, SDL_CONTROLLER_BUTTON_DPAD_LEFT) || stick;
    case Dir::Right: return keyOrPad(SDL_SCANCODE_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || stick;
    case Dir::Up: return keyOrPad(SDL_SCANCODE_UP, SDL_CONTROLLER_BUTTON_DPAD_UP) || stick;
    case Dir::Down: return keyOrPad(SDL_SCANCODE_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN) || stick;
    }
    return false;
}

// Keeps the focus on a control that can be pressed: back to a covered one that
// is uncovered again, else the main action of what is open now.
void settleFocus() {
    auto& s = nav();
    // A control greyed out while it stays in view (a dialog's button as the
    // dialog closes, an upgrade just bought) keeps the focus: a press on it does
    // nothing, where a stand-in taken meanwhile would be pressed by mistake.
    if (Selectable* f = s.focus.get(); f && !f->isInteractable() && visibleOnTop(f)) return;
    if (usable(s.focus.get())) {
        // A screen still opening may show its main action a few frames late.
        if (!s.guessed || s.guessScans-- > 0) return;
        s.guessScans = 5;
        if (Selectable* main = mainAction(candidates()); main && main->focusFirst) {
            s.focus = main;
            s.guessed = false;
        }
        return;
    }
    // Only a focus the player or the screen chose is worth coming back to; a
    // stand-in taken while the screen was still opening is not.
    if (Selectable* old = s.focus.get();
        old && !s.guessed && old->gameObject().activeInHierarchy() && old->isInteractable()) {
        if (s.covered.empty() || s.covered.back().get() != old) s.covered.push_back(old);
        if (s.covered.size() > historyDepth) s.covered.erase(s.covered.begin());
    }
    s.focus.reset();
    for (std::size_t i = s.covered.size(); i-- > 0;)
        if (usable(s.covered[i].get())) {
            s.focus = s.covered[i].get();
            s.covered.erase(s.covered.begin() + static_cast<std::ptrdiff_t>(i), s.covered.end());
            s.guessed = false;
            return;
        }
    // Nothing to go back to: the main action, looked for every few frames while there is none.
    if (s.idleScans > 0) {
        --s.idleScans;
        return;
    }
    s.focus = mainAction(candidates());
    s.guessed = s.focus.get() && !s.focus->focusFirst;
    s.guessScans = 5;
    if (!s.focus.get()) s.idleScans = 5;
}

void navigate() {
    auto& s = nav();
    if (Input::pointerDown()) s.ringShown = false;
    if (steeringIsOn()) {
        s.focus.reset();
        s.ringShown = false;
        return;
    }
    settleFocus();
    const bool wait = s.held;
    s.held = false;
    if (wait || EventSystem::focused()) return; // the keys are someone else's this frame

    const bool tab = Input::keyDownFree(SDL_SCANCODE_TAB);
    int moved = -1;
    for (Dir d : {Dir::Left, Dir::Right, Dir::Up, Dir::Down})
        if (dirPressed(d)) moved = static_cast<int>(d);
    const bool activate = Input::keyDownFree(SDL_SCANCODE_RETURN) || Input::keyDownFree(SDL_SCANCODE_KP_ENTER) ||
                          Input::keyDownFree(SDL_SCANCODE_SPACE) || Input::gamepadButtonDown(SDL_CONTROLLER_BUTTON_A);
    if (!tab && moved < 0 && !activate) return;

    if (!s.focus.get()) {
        s.idleScans = 0;
        settleFocus();
    }
    Selectable* focus = s.focus.get();
    if (!focus) return;
    // The first key after pointer use only shows where the focus is.
    const bool wasShown = s.ringShown;
    s.ringShown = true;
    if (activate) {
        press(*focus);
        return;
    }
    if (!wasShown) return;
    const auto& all = candidates();
    Selectable* next = nullptr;
    if (tab)
        next = inOrder(focus, Input::key(SDL_SCANCODE_LSHIFT) || Input::key(SDL_SCANCODE_RSHIFT) ? -1 : 1, all);
    else
        next = neighbour(*focus, static_cast<Dir>(moved), all);
    if (next) {
        s.focus = next;
        s.guessed = false;
    }
}

void buildRing() {
    auto& s = nav();
    GameObject* root = GameObject::create("FocusRing");
    root->addComponent<RectTransform>();
    auto* canvas = root->addComponent<Canvas>(); // no scaler: one canvas unit is one pixel
    canvas->sortingOrder = ringSortingOrder;
    canvas->fitToScreen();
    s.ring = root;
    s.ringCanvas = canvas;
    // A bright band with a dark rim shows on light panels and on dark ones alike.
    for (std::size_t i = 0; i < s.bars.size(); ++i) {
        RectTransform* rt = RectTransform::create("FocusRingEdge", &root->transform());
        auto* img = rt->gameObject().addComponent<Image>();
        img->color = i < 4 ? Color{0.08f, 0.05f, 0.18f, 1} : Color{1.0f, 0.84f, 0.15f, 1};
        img->raycastTarget = false;
        s.bars[i] = rt;
    }
}

// Places the ring round the focused control, after this frame's updates have moved things.
void placeRing() {
    auto& s = nav();
    Selectable* focus = s.focus.get();
    const bool show = s.ringShown && focus && focus->gameObject().activeInHierarchy();
    if (!show) {
        s.ringRect = {};
        if (GameObject* r = s.ring.get(); r && r->activeSelf()) r->setActive(false);
        return;
    }
    if (!s.ring.get() || s.ring->isDestroying()) buildRing();
    GameObject* root = s.ring.get();
    if (!root->activeSelf()) root->setActive(true);
    Canvas* canvas = s.ringCanvas.get();
    canvas->fitToScreen();
    const float t = std::max(3.0f, std::round(static_cast<float>(std::min(Screen::width(), Screen::height())) / 180));
    const float rim = std::max(1.0f, std::round(t / 2));
    const Rect control = boundsOf(*focus);
    auto grown = [&](float by) {
        return Rect{control.x - by, control.y - by, control.width + 2 * by, control.height + 2 * by};
    };
    s.ringRect = grown(t + rim);
    for (std::size_t i = 0; i < s.bars.size(); ++i) {
        RectTransform* bar = s.bars[i].get();
        if (!bar) continue;
        const Rect r = i < 4 ? grown(t + rim) : grown(t);
        const float w = i < 4 ? t + 2 * rim : t;
        const Rect edges[4] = {
            {r.x, r.y, r.width, w},                // bottom
            {r.x, r.y + r.height - w, r.width, w}, // top
            {r.x, r.y, w, r.height},               // left
            {r.x + r.width - w, r.y, w, r.height}, // right
        };
        const Rect& e = edges[i % 4];
        bar->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        bar->setPivot({0.5f, 0.5f});
        bar->setAnchoredPosition(canvas->screenToCanvas(e.center()));
        bar->setSizeDelta(e.size());
    }
}

class NavigatorSystem : public System {
public:
    void beginFrame() override { navigate(); }
    void afterUpdate() override { placeRing(); }
};

} // namespace

void FocusNavigator::install() {
    static NavigatorSystem system;
    static bool installed = false;
    if (installed) return;
    installed = true;
    Engine::addSystem(&system, -99); // right after the input stage
}

Selectable* FocusNavigator::focused() {
    return nav().focus.get();
}

std::vector<Selectable*> FocusNavigator::controls() {
    return candidates();
}

void FocusNavigator::leaveKeysNextFrame() {
    nav().held = true;
}

void FocusNavigator::setFocus(Selectable* s, bool showRing) {
    nav().focus = s;
    nav().guessed = false;
    if (showRing) nav().ringShown = true;
}

bool FocusNavigator::ringVisible() {
    return nav().ringShown && nav().focus.get();
}

Rect FocusNavigator::ringRect() {
    return nav().ringRect;
}

} // namespace spin
