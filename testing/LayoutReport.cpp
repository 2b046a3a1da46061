#include "testing/LayoutReport.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace spin::layout {
namespace {
// How far, in pixels, an edge may stray before it counts: rounding in the
// layout and antialiased edges are not faults.
constexpr float slack = 1.0f;
// Below this alpha a graphic is not seen.
constexpr float unseen = 0.02f;

bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

bool meets(const Rect& a, const Rect& b, float atLeast) {
    const Rect o = a.intersect(b);
    return o.width > atLeast && o.height > atLeast;
}

bool below(const Transform* t, const Transform* ancestor) {
    for (; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

std::string pathOf(const Transform& t) {
    std::string path = t.gameObject().name;
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        path.insert(0, p->gameObject().name + "/");
        if (p->gameObject().getComponent<Canvas>() && p->gameObject().getComponent<Canvas>()->isRootCanvas()) break;
    }
    return path;
}

Rect worldRectOf(const Transform& t, float x0, float y0, float x1, float y1) {
    const Mat4& m = t.localToWorld();
    Vec2 lo{INFINITY}, hi{-INFINITY};
    for (Vec2 c : {Vec2(x0, y0), Vec2(x0, y1), Vec2(x1, y0), Vec2(x1, y1)}) {
        const Vec2 w = Vec2(m * Vec4(c.x, c.y, 0, 1));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return Rect::fromMinMax(lo, hi);
}

// The painted extent of a text's lines on the screen: from each line's start to
// its end, from below the baseline (descenders) to the top of its capitals.
bool inkOf(const Text& text, Rect& out, bool& brokenWord) {
    const TextLayout& l = text.layout();
    const float size = static_cast<float>(text.fontSize);
    const float ascent = text.metrics().ascent(size);
    // Descenders only count on lines that have them ("RUSH" ends at its baseline).
    auto descentOf = [&](const TextLine& line) {
        const std::string_view t = std::string_view(text.text).substr(line.begin, line.end - line.begin);
        return t.find_first_of("gjpqy,;()[]{}|/@$_") == std::string_view::npos ? size * 0.03f : size * 0.22f;
    };
    bool any = false;
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    const auto& lines = l.lines();
    brokenWord = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        // A wrapped line that ends where the next begins broke inside a word.
        if (i + 1 < lines.size() && line.end == lines[i + 1].begin && line.end < text.text.size() &&
            line.end > line.begin && text.text[line.end] != ' ' && text.text[line.end] != '\n')
            brokenWord = true;
        if (line.width <= 0) continue;
        any = true;
        x0 = std::min(x0, line.origin.x);
        x1 = std::max(x1, line.origin.x + line.width);
        y0 = std::min(y0, line.origin.y - descentOf(line));
        y1 = std::max(y1, line.origin.y + ascent);
    }
    if (!any) return false;
    out = worldRectOf(text.transform(), x0, y0, x1, y1);
    return true;
}

// The control a picture stands for when the control draws nothing of its own
// (a button made of its children's pictures): presses on the picture reach it.
Selectable* controlFacedBy(const Graphic& g) {
    if (!g.raycastTarget) return nullptr;
    for (const Transform* p = g.transform().parent(); p; p = p->parent()) {
        GameObject& o = p->gameObject();
        if (auto* control = o.getComponent<Selectable>()) return o.getComponent<Graphic>() ? nullptr : control;
        if (o.getComponent<Canvas>()) return nullptr;
    }
    return nullptr;
}

// Whether the mask cut falls only along the directions a list above scrolls.
bool scrolledOut(const Transform& t, const Rect& r, const Rect& mask) {
    ScrollView* view = nullptr;
    for (const Transform* p = &t; p && !view; p = p->parent()) view = p->gameObject().getComponent<ScrollView>();
    if (!view) return false;
    const bool cutX = r.x < mask.x - slack || r.x + r.width > mask.x + mask.width + slack;
    const bool cutY = r.y < mask.y - slack || r.y + r.height > mask.y + mask.height + slack;
    return (!cutX || view->horizontal) && (!cutY || view->vertical);
}

std::string quoted(const LayoutElement& e) {
    std::string what = e.kind == LayoutKind::Text ? "text" : e.kind == LayoutKind::Button ? "button" : "image";
    if (!e.text.empty()) {
        std::string t = e.text.substr(0, 40);
        std::replace(t.begin(), t.end(), '\n', ' ');
        what += " \"" + t + "\"";
    }
    return what + " (" + e.path + ")";
}

nlohmann::json rectJson(const Rect& r, int height) {
    auto round1 = [](float v) { return std::round(v * 10) / 10; };
    return {round1(r.x), round1(static_cast<float>(height) - r.y - r.height), round1(r.width), round1(r.height)};
}
} // namespace

LayoutScreen capture(const std::string& name) {
    Canvas::updateLayouts();
    LayoutScreen screen;
    screen.name = name;
    screen.width = Screen::width();
    screen.height = Screen::height();
    const Rect window{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};

    std::vector<const Transform*> owners;   // the object of each element, for the passes below
    std::vector<const Transform*> controls; // what a press on it reaches when all is well
    std::unordered_map<const Transform*, std::size_t> indexOf;
    std::vector<Graphic*> graphics;
    for (Canvas* canvas : Canvas::drawOrder()) {
        if (!canvas->isScreenSpace()) continue;
        graphics.clear();
        canvas->collectGraphics(graphics);
        for (Graphic* g : graphics) {
            if (!g->isActiveAndEnabled() || g->finalColor().a < unseen) continue;
            const RectTransform& rt = g->rectTransform();
            LayoutElement e;
            e.path = pathOf(g->transform());
            e.box = rt.worldBounds();
            e.rect = e.box;
            if (auto* text = dynamic_cast<Text*>(g)) {
                if (text->text.find_first_not_of(" \n") == std::string::npos) continue;
                e.kind = LayoutKind::Text;
                e.text = text->text;
                e.fontSize = text->fontSize;
                e.fontPixels = worldRectOf(text->transform(), 0, 0, 0, static_cast<float>(text->fontSize)).height;
                if (!inkOf(*text, e.rect, e.brokenWord)) continue;
            } else if (auto* control = g->gameObject().getComponent<Selectable>()) {
                e.kind = LayoutKind::Button;
                e.interactive = control->isInteractable();
            } else if (Selectable* face = controlFacedBy(*g)) {
                e.kind = LayoutKind::Button; // the picture is what a player presses
                e.interactive = face->isInteractable();
            } else {
                e.kind = LayoutKind::Image;
            }
            if (e.rect.width < 0.5f || e.rect.height < 0.5f) continue;
            if (!meets(e.rect, window, 0)) continue; // parked off the screen
            Rect mask;
            if (g->clipRect(mask)) {
                if (!meets(e.rect, mask, 0)) continue; // scrolled out of sight
                e.hasMask = true;
                e.mask = mask;
                e.scrolled = !inside(e.rect, mask) && scrolledOut(g->transform(), e.rect, mask);
            }
            indexOf[&g->transform()] = screen.elements.size();
            owners.push_back(&g->transform());
            Selectable* face = e.kind == LayoutKind::Button && !g->gameObject().getComponent<Selectable>()
                                   ? controlFacedBy(*g)
                                   : nullptr;
            controls.push_back(face ? &face->transform() : &g->transform());
            screen.elements.push_back(std::move(e));
        }
    }

    const std::size_t n = screen.elements.size();
    std::vector<float> alpha(n, 1);
    std::vector<bool> blocks(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        const Graphic* g = owners[i]->gameObject().getComponent<Graphic>();
        alpha[i] = g->finalColor().a;
        blocks[i] = g->raycastTarget;
    }
    for (std::size_t i = 0; i < n; ++i) {
        LayoutElement& e = screen.elements[i];
        // The panel: the nearest element above it in the tree that draws a picture.
        for (const Transform* p = owners[i]->parent(); p; p = p->parent())
            if (auto it = indexOf.find(p);
                it != indexOf.end() && screen.elements[it->second].kind != LayoutKind::Text) {
                e.panel = screen.elements[it->second].path;
                e.panelRect = screen.elements[it->second].rect;
                break;
            }
        // Covered by something drawn later that is not part of it: an opaque
        // picture over all of it, or a backdrop over the whole window that takes the pointer.
        for (std::size_t j = i + 1; j < n && !e.covered; ++j) {
            const LayoutElement& o = screen.elements[j];
            if (o.kind == LayoutKind::Text || below(owners[j], owners[i])) continue;
            const bool opaque = alpha[j] >= 0.9f && inside(e.rect, o.rect);
            const bool backdrop = blocks[j] && alpha[j] >= 0.3f && inside(window, o.rect);
            e.covered = opaque || backdrop;
        }
        // A text with an opaque picture over part of it (a button laid over a label).
        for (std::size_t j = i + 1; j < n && e.kind == LayoutKind::Text && !e.covered && e.hiddenBy.empty(); ++j) {
            const LayoutElement& o = screen.elements[j];
            if (o.kind == LayoutKind::Text || alpha[j] < 0.9f || below(owners[j], owners[i])) continue;
            // A line much thinner than the text strikes or underlines it on purpose.
            const bool line = o.rect.height < e.rect.height / 3 || o.rect.width < e.rect.height / 3;
            if (!line && meets(e.rect, o.rect, 2 * slack)) e.hiddenBy = o.path;
        }
    }
    // What a press on each control reaches, tried at its centre and four inner points.
    for (std::size_t i = 0; i < n; ++i) {
        LayoutElement& e = screen.elements[i];
        if (!e.interactive || e.covered) continue;
        const Rect r = e.rect.intersect(window);
        for (Vec2 f : {Vec2(0.5f, 0.5f), Vec2(0.2f, 0.5f), Vec2(0.8f, 0.5f), Vec2(0.5f, 0.2f), Vec2(0.5f, 0.8f)}) {
            GameObject* hit = EventSystem::raycast({r.x + r.width * f.x, r.y + r.height * f.y});
            if (!hit || below(&hit->transform(), controls[i]) || below(controls[i], &hit->transform())) continue;
            e.takenBy = pathOf(hit->transform());
            break;
        }
    }
    // The ad banner, wherever it is shown: what it draws.
    if (GameObject* banner = GameObject::find("HouseAdBanner"); banner && banner->activeInHierarchy()) {
        screen.bannerPath = pathOf(banner->transform());
        for (std::size_t i = 0; i < n; ++i) {
            if (!below(owners[i], &banner->transform())) continue;
            const Rect r = screen.elements[i].rect;
            screen.bannerRect = screen.hasBanner ? Rect::fromMinMax(glm::min(screen.bannerRect.min(), r.min()),
                                                                    glm::max(screen.bannerRect.max(), r.max()))
                                                 : r;
            screen.hasBanner = true;
        }
    }
    return screen;
}

std::vector<std::string> check(LayoutScreen& screen) {
    std::vector<std::string> faults;
    const Rect window{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    auto fault = [&](const std::string& line) { faults.push_back(screen.name + ": " + line); };
    for (LayoutElement& e : screen.elements) {
        if (e.covered) continue;
        const bool framed = e.kind == LayoutKind::Text || e.kind == LayoutKind::Button;
        if (framed && !inside(e.rect, window)) {
            e.clipped = true;
            fault(quoted(e) + " is cut by the window");
        }
        // A control may hang over its panel's edge by design (a close button on
        // the corner) as long as it stays on the screen and its middle on the panel.
        const bool overhangs =
            e.kind == LayoutKind::Button && inside(e.rect, window) && e.panelRect.contains(e.rect.center());
        if (framed && !e.panel.empty() && !overhangs && !inside(e.rect, e.panelRect)) {
            e.clipped = true;
            fault(quoted(e) + " is cut by its panel " + e.panel);
        }
        if (e.hasMask && !e.scrolled && !inside(e.rect, e.mask)) {
            e.clipped = true;
            if (framed) fault(quoted(e) + " is cut by the mask it is drawn through");
        }
        // The ink's top is the font's ascent, which leaves room for accents a
        // line of capitals does not have: a few hundredths of the size are not a fault.
        const float accents = 0.04f * e.fontPixels;
        const Rect roomy{e.box.x, e.box.y - accents, e.box.width, e.box.height + 2 * accents};
        if (e.kind == LayoutKind::Text && (e.brokenWord || !inside(e.rect, roomy)))
            fault(quoted(e) + (e.brokenWord ? " breaks a word to fit its box" : " does not fit its box"));
        if (e.interactive && screen.hasBanner && e.path.rfind(screen.bannerPath, 0) != 0 &&
            meets(e.rect, screen.bannerRect, slack))
            fault(quoted(e) + " is under the banner");
        if (e.interactive && !e.takenBy.empty()) fault(quoted(e) + " is under " + e.takenBy);
        if (!e.hiddenBy.empty()) fault(quoted(e) + " is partly hidden under " + e.hiddenBy);
    }
    for (std::size_t i = 0; i < screen.elements.size(); ++i) {
        const LayoutElement& a = screen.elements[i];
        if (a.kind != LayoutKind::Text || a.covered) continue;
        for (std::size_t j = i + 1; j < screen.elements.size(); ++j) {
            const LayoutElement& b = screen.elements[j];
            if (b.kind != LayoutKind::Text || b.covered) continue;
            if (meets(a.rect, b.rect, 2 * slack)) fault(quoted(a) + " and " + quoted(b) + " overlap");
        }
    }
    return faults;
}

std::string toJson(const LayoutScreen& screen) {
    nlohmann::json elements = nlohmann::json::array();
    for (const LayoutElement& e : screen.elements) {
        nlohmann::json j;
        j["kind"] = e.kind == LayoutKind::Text ? "text" : e.kind == LayoutKind::Button ? "button" : "image";
        j["path"] = e.path;
        if (e.kind == LayoutKind::Text) {
            j["text"] = e.text;
            j["fontSize"] = e.fontSize;
            j["box"] = rectJson(e.box, screen.height);
        }
        j["rect"] = rectJson(e.rect, screen.height);
        j["interactive"] = e.interactive;
        j["clipped"] = e.clipped;
        if (e.covered) j["covered"] = true;
        if (!e.panel.empty()) j["panel"] = e.panel;
        if (!e.takenBy.empty()) j["pressReaches"] = e.takenBy;
        if (!e.hiddenBy.empty()) j["partlyUnder"] = e.hiddenBy;
        elements.push_back(std::move(j));
    }
    nlohmann::json s;
    s["name"] = screen.name;
    s["width"] = screen.width;
    s["height"] = screen.height;
    if (screen.hasBanner) s["banner"] = rectJson(screen.bannerRect, screen.height);
    s["elements"] = std::move(elements);
    return s.dump();
}

} // namespace spin::layout
