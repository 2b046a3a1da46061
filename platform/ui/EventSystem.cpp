/*
 * Turns pointer positions into handler calls on interface objects. Each pointer id owns a slot
 * that remembers its hover chain, the object it pressed and the object it may drag; doDown, doMove
 * and doUp advance that slot, and the public calls choose which of them to run. Targets come from
 * a raycast over the canvases in draw order, or from a fixed object for held pointers. receiver()
 * then climbs from the target to the nearest object that can take the event, and send() delivers
 * it.
 */
#include "platform/ui/EventSystem.h"

#include <array>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Statics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace spin {
namespace {
// One pointer's state between calls. The object references are read through get() and checked for
// null at each use, since handlers may destroy objects between a press and its release.
struct PointerState {
    int id = 0;
    bool used = false;
    bool touch = false;
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    bool held = false; // held on a given target (steering): no raycast, no threshold
    Vec2 position{0};
    Vec2 pressPosition{0};
    Ref<GameObject> heldOn;
    Ref<GameObject> press;
    Ref<GameObject> drag;
    std::vector<Ref<GameObject>> hovered; // the element under the pointer, then its parents
};

struct EventState {
    std::array<PointerState, 16> pointers;
    std::vector<Ref<GameObject>> chain; // scratch for hover changes
    Ref<InputField> focused;
    float dragThreshold = 10;
    EventState() {
        for (auto& p : pointers) p.hovered.reserve(32);
        chain.reserve(32);
    }
};

EventState& events() {
    static EventState s;
    static const bool registered = [] {
        // Replacing the whole state frees every slot, puts the drag threshold back to 10 and drops
        // the focus without calling endEdit().
        Statics::registerReset([] { s = EventState{}; });
        return true;
    }();
    (void)registered;
    return s;
}

PointerState* find(int id) {
    for (auto& p : events().pointers)
        if (p.used && p.id == id) return &p;
    return nullptr;
}

// Returns the slot already held by this id, or claims the first free one and clears what its last
// user left behind.
PointerState* slot(int id, bool touch) {
    if (PointerState* p = find(id)) return p;
    for (auto& p : events().pointers)
        if (!p.used) {
            p.used = true;
            p.id = id;
            p.touch = touch;
            p.pressed = p.dragging = p.eligibleForClick = p.held = false;
            p.heldOn.reset();
            p.press.reset();
            p.drag.reset();
            p.hovered.clear();
            return &p;
        }
    return nullptr; // more pointers than slots: the extra finger is ignored
}

// An object that must not hear from the pointer: a non-interactable control on
// it, or a non-interactable canvas group at or above it.
bool blocked(GameObject& g) {
    // A control's own flag blocks only the object it sits on, while a group's flag reaches
    // everything below it.
    if (auto* rt = g.getComponent<RectTransform>())
        if (Selectable* s = rt->selectable(); s && !s->interactable) return true;
    return !CanvasGroup::effectAt(g.transform()).interactable;
}

template <class H>
bool accepts(GameObject& g) {
    for (const auto& c : g.components())
        if (!c->isDestroying() && c->isActiveAndEnabled() && componentTypes::as<H>(c.get())) return true;
    return false;
}

// The nearest object at or above `hit` that takes events of handler type H.
template <class H>
GameObject* receiver(GameObject* hit) {
    // A blocked object is passed over and the climb goes on, so a drag that starts on a disabled
    // button can still reach a draggable parent.
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        GameObject& g = t->gameObject();
        if (accepts<H>(g) && !blocked(g)) return &g;
    }
    return nullptr;
}

// Calls `call` on every enabled component of `g` implementing H. Handlers may add or
// destroy components and objects: destroys are deferred, and the list is indexed afresh.
template <class H, class F>
void send(GameObject* g, F&& call) {
    // Checked again at delivery because the receiver may have been recorded at press time: an
    // object blocked or deactivated since then gets neither the release nor the click.
    if (!g || g->isDestroying() || !g->activeInHierarchy() || blocked(*g)) return;
    const auto& comps = g->components();
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c->isDestroying() || !c->isActiveAndEnabled()) continue;
        if (H* h = componentTypes::as<H>(c)) call(*h);
    }
}

// `blocks` carries the groups' combined blocksRaycasts down the branch. `best` is overwritten by
// each later hit, so the walk cannot stop at the first one.
void hitWalk(Transform& t, Vec2 p, bool blocks, GameObject*& best) {
    GameObject& g = t.gameObject();
    if (!g.activeInHierarchy() || g.isDestroying()) return;
    if (auto* rt = g.getComponent<RectTransform>()) {
        if (CanvasGroup* grp = rt->group())
            blocks = grp->ignoreParentGroups ? grp->blocksRaycasts : blocks && grp->blocksRaycasts;
        // A point outside a mask rules out the whole branch, including children that reach beyond
        // the mask's rectangle.
        if (rt->mask() && !rt->containsScreenPoint(p)) return;
        Graphic* gr = rt->graphic();
        // Later in hierarchy order is drawn later, so the last hit is the top-most.
        if (blocks && gr && gr->raycastTarget && rt->containsScreenPoint(p)) best = &g;
    }
    for (Transform* c : t.children()) hitWalk(*c, p, blocks, best);
}

GameObject* hitFor(const PointerState& p, Vec2 position) {
    // A held pointer hits its given object wherever it lies and whatever covers it. Once that
    // object is inactive the hit is null, which also ends its hover.
    if (p.held) {
        GameObject* g = p.heldOn.get();
        return g && g->activeInHierarchy() ? g : nullptr;
    }
    return EventSystem::raycast(position);
}

PointerEvent eventFor(const PointerState& p, Vec2 delta, GameObject* hit) {
    PointerEvent e;
    e.pointerId = p.id;
    e.position = p.position;
    e.delta = delta;
    e.pressPosition = p.pressPosition;
    e.dragging = p.dragging;
    e.target = hit;
    return e;
}

bool inChain(const std::vector<Ref<GameObject>>& chain, GameObject* g) {
    for (const auto& r : chain)
        if (r.get() == g) return true;
    return false;
}

// Exit to the objects the pointer left, deepest first, then enter to the ones it reached.
void updateHover(PointerState& p, GameObject* hit, const PointerEvent& e) {
    auto& next = events().chain;
    next.clear();
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) next.push_back(&t->gameObject());
    // An identical chain means nothing was entered or left, so moves within one element stop here
    // without events.
    if (next.size() == p.hovered.size()) {
        bool same = true;
        for (std::size_t i = 0; i < next.size() && same; ++i) same = next[i].get() == p.hovered[i].get();
        if (same) return;
    }
    // Moving from a button's icon to its label sends exit to the icon and enter to the label; the
    // button is in both chains and hears nothing.
    for (const auto& old : p.hovered)
        if (GameObject* g = old.get(); g && !inChain(next, g))
            send<PointerExitHandler>(g, [&](PointerExitHandler& h) { h.onPointerExit(e); });
    for (const auto& now : next)
        if (GameObject* g = now.get(); g && !inChain(p.hovered, g))
            send<PointerEnterHandler>(g, [&](PointerEnterHandler& h) { h.onPointerEnter(e); });
    // The new chain becomes the hover list and the old one becomes the scratch buffer, so both
    // keep their storage.
    p.hovered.swap(next);
}

bool isSelfOrAncestor(GameObject& a, GameObject* of) {
    for (Transform* t = of ? &of->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &a) return true;
    return false;
}

void doDown(PointerState& p, Vec2 position) {
    p.position = position;
    GameObject* hit = hitFor(p, position);
    PointerEvent e = eventFor(p, Vec2(0), hit);
    updateHover(p, hit, e);
    p.pressed = true;
    p.dragging = false;
    p.eligibleForClick = true;
    p.pressPosition = position;
    // The event was built before the press position was stored, so its copy has to be updated as
    // well.
    e.pressPosition = position;

    // Pressing elsewhere ends the edit before any down handler runs. A press on the field or on
    // one of its children keeps the focus.
    if (InputField* f = events().focused.get(); f && !isSelfOrAncestor(f->gameObject(), hit))
        EventSystem::setFocus(nullptr);

    // The pressed object is the nearest one taking a down event; only when there is none does the
    // nearest click handler stand in, so that it can still be clicked.
    GameObject* press = receiver<PointerDownHandler>(hit);
    if (press)
        send<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.onPointerDown(e); });
    else
        press = receiver<PointerClickHandler>(hit);
    p.press = press;
    // Looked up apart from the press, so a button inside a draggable area records both and doMove
    // can decide later which one the gesture belongs to.
    p.drag = receiver<DragHandler>(hit);
}

void doMove(PointerState& p, Vec2 position, Vec2 delta) {
    p.position = position;
    GameObject* hit = hitFor(p, position);
    PointerEvent e = eventFor(p, delta, hit);
    updateHover(p, hit, e);
    if (!p.pressed) return;
    GameObject* drag = p.drag.get();
    if (!drag) return;
    if (!p.dragging) {
        // With the default threshold, a press at (100, 100) moved to (106, 108) is exactly 10 away
        // and starts a drag. A held pointer has no travel to measure, so its first non-zero delta
        // starts one.
        bool far = p.held ? delta != Vec2(0) : glm::length(position - p.pressPosition) >= events().dragThreshold;
        if (!far) return;
        p.dragging = e.dragging = true;
        send<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.onBeginDrag(e); });
        // When the drag belongs to another object, the pressed one is released now and forgotten,
        // so doUp does not send it a second release. If both are the same object, its release
        // waits for doUp.
        if (GameObject* press = p.press.get(); press != drag) {
            send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.onPointerUp(e); });
            p.press.reset();
        }
        // Once a drag has begun, the release no longer counts as a click. Without a drag receiver
        // this line is not reached, and only the place of release decides.
        p.eligibleForClick = false;
    }
    // The move that starts the drag also arrives here, carrying its own delta and not the whole
    // distance since the press.
    if (delta != Vec2(0)) send<DragHandler>(drag, [&](DragHandler& h) { h.onDrag(e); });
}

void doUp(PointerState& p, Vec2 position) {
    // A release at a new place is played as a move first, so it can update the hover or even start
    // a drag before it ends.
    if (!p.held && position != p.position) doMove(p, position, position - p.position);
    if (p.pressed) {
        GameObject* hit = hitFor(p, p.position);
        PointerEvent e = eventFor(p, Vec2(0), hit);
        GameObject* press = p.press.get();
        send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.onPointerUp(e); });
        // A click needs the release to resolve to the same object as the press. If a child took
        // the down event and only its parent handles clicks, the two differ and no click is sent.
        if (press && p.eligibleForClick && receiver<PointerClickHandler>(hit) == press)
            send<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.onPointerClick(e); });
        if (p.dragging) send<EndDragHandler>(p.drag.get(), [&](EndDragHandler& h) { h.onEndDrag(e); });
        // Cleared after the handlers have run, so isPressed() still answers true during the
        // release, the click and the end of the drag.
        p.pressed = p.dragging = p.eligibleForClick = false;
        p.press.reset();
        p.drag.reset();
    }
    // Touches and held pointers stop hovering once released: everything they were over gets an
    // exit and the slot is freed. A mouse keeps both its slot and its hover.
    if (p.touch || p.held) {
        PointerEvent e = eventFor(p, Vec2(0), nullptr);
        updateHover(p, nullptr, e);
        p.used = false;
    }
}
} // namespace

void EventSystem::pointerDown(int id, Vec2 position, bool touch) {
    PointerState* p = slot(id, touch);
    if (!p || p->held) return;
    if (p->pressed) doUp(*p, p->position); // a lost release: end the old press first
    // A mouse that jumped since its last report enters the new element before pressing it. Touches
    // skip this, as doDown updates their hover.
    if (position != p->position && !p->touch) doMove(*p, position, position - p->position);
    doDown(*p, position);
}

void EventSystem::pointerMove(int id, Vec2 position, bool touch) {
    // A touch exists only from its down event on, so a move with an unknown id is ignored. A mouse
    // gets a slot on its first move, which lets it hover before any press.
    PointerState* p = touch ? find(id) : slot(id, false);
    if (!p || p->held || position == p->position) return;
    doMove(*p, position, position - p->position);
}

void EventSystem::pointerUp(int id, Vec2 position, bool touch) {
    PointerState* p = find(id);
    if (!p || p->held) return;
    doUp(*p, position);
}

// Needs no pointer slot: the target is found afresh for each call, and hover and press state stay
// untouched.
void EventSystem::scroll(int id, Vec2 position, Vec2 delta) {
    GameObject* hit = raycast(position);
    PointerEvent e;
    e.pointerId = id;
    e.position = position;
    e.scrollDelta = delta;
    e.target = hit;
    send<ScrollHandler>(receiver<ScrollHandler>(hit), [&](ScrollHandler& h) { h.onScroll(e); });
}

void EventSystem::pointerDownOn(int id, GameObject& target) {
    PointerState* p = slot(id, false);
    if (!p) return;
    if (p->pressed) doUp(*p, p->position);
    // Both fields must be set before doDown, whose hitFor() reads them to choose the fixed object
    // over a raycast.
    p->held = true;
    p->heldOn = &target;
    auto* rt = target.getComponent<RectTransform>();
    doDown(*p, rt ? rt->worldCenter() : Vec2(target.transform().position()));
}

void EventSystem::pointerDragOn(int id, Vec2 delta) {
    PointerState* p = find(id);
    if (!p || !p->held || delta == Vec2(0)) return;
    // The position stays where the press put it; only the delta carries the motion to the drag
    // handlers.
    doMove(*p, p->position, delta);
}

void EventSystem::pointerUpOn(int id) {
    PointerState* p = find(id);
    if (!p || !p->held) return;
    doUp(*p, p->position);
}

void EventSystem::releaseAll() {
    for (auto& p : events().pointers)
        if (p.used && p.pressed) {
            // Dropping eligibility first means that the pressed objects get their release and any
            // running drag its end, but no click fires.
            p.eligibleForClick = false;
            doUp(p, p.position);
        }
}

GameObject* EventSystem::raycast(Vec2 screen) {
    const auto& canvases = Canvas::drawOrder();
    // Runs through the draw order backwards, so the canvas drawn last is asked first and its hit
    // hides those beneath. World-space canvases are skipped. The order is that of the last
    // updateLayouts().
    for (std::size_t i = canvases.size(); i-- > 0;) {
        Canvas* c = canvases[i];
        if (!c->isScreenSpace()) continue;
        GameObject* best = nullptr;
        hitWalk(c->transform(), screen, true, best);
        if (best) return best;
    }
    return nullptr;
}

bool EventSystem::isPressed(int id) {
    PointerState* p = find(id);
    return p && p->pressed;
}

float EventSystem::dragThreshold() {
    return events().dragThreshold;
}
void EventSystem::setDragThreshold(float pixels) {
    // At 0 the distance test passes on any move, so negative values are raised to it.
    events().dragThreshold = pixels < 0 ? 0 : pixels;
}

InputField* EventSystem::focused() {
    return events().focused.get();
}

void EventSystem::setFocus(InputField* field) {
    auto& s = events();
    InputField* old = s.focused.get();
    if (old == field) return;
    // Stored before the callbacks, so focused() already names the new field inside endEdit() and
    // beginEdit(), and asking for that same field again from there returns early.
    s.focused = field;
    if (old) old->endEdit();
    if (field) field->beginEdit();
}

} // namespace spin
