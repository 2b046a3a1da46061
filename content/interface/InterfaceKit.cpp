/*
 * Builds interface elements in layers: place and fill make rectangles, picture and label put an
 * image or text on them, and the buttons and overlays are put together from those. Each builder
 * attaches its result to the given parent and returns a pointer for further changes. Sizes are in
 * canvas units, and rounded shapes are requested at the element's own size. Overlays come back
 * hidden, so the caller can fill the panel first and must activate the root to show it.
 */
#include "content/interface/InterfaceKit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "ui/ButtonEffect.h"

namespace spin::kit {

namespace {

constexpr float edgeDepth = 14;  // how far a button's shadow shows below it
constexpr float pressDepth = 11; // how far it sinks when pressed

// Rounds to the nearest whole number, where a plain cast would cut 670.8 down to 670.
int px(float v) {
    return static_cast<int>(std::lround(v));
}

// Gives a button its edge and its press movement. The Button component must already be on `go`,
// since it is fetched here and used without a check; both callers add it just before.
void pressable(GameObject& go, Image& body, Color edge) {
    auto* shadow = go.addComponent<Shadow>();
    shadow->effectColor = edge;
    shadow->effectDistance = {0, -edgeDepth};
    shadow->useGraphicAlpha = true;
    auto* button = go.getComponent<Button>();
    button->setTargetGraphic(&body);
    button->colors.highlighted = {1, 1, 1, 1};
    button->colors.pressed = {0.9f, 0.9f, 0.9f, 1};
    auto* effect = go.addComponent<ButtonEffect>();
    effect->effectType = ButtonEffect::EffectType::moveDown;
    // Sinking 11 units into an edge of 14 leaves 3 showing, so a pressed button still looks
    // raised.
    effect->moveValue = pressDepth;
    effect->shadow = shadow;
}

} // namespace

// With the pivot on the anchor, `pos` is the gap between matching edges. For anchor {1, 1}, pos
// {-30, -170} and a 120-unit square, the right side lies 30 inside the parent's and the top 170
// below the parent's top.
RectTransform* place(const std::string& name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    RectTransform* rt = RectTransform::create(name, parent);
    rt->setAnchors(anchor, anchor);
    rt->setPivot(anchor);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return rt;
}

RectTransform* fill(const std::string& name, Transform* parent, float inset) {
    RectTransform* rt = RectTransform::create(name, parent);
    rt->stretch();
    // On a stretched rectangle the size delta is the difference from the parent's size, so an
    // inset counts twice: 20 inside a 560 x 110 pill leaves 520 x 70.
    rt->setSizeDelta({-2 * inset, -2 * inset});
    rt->setAnchoredPosition({0, 0});
    return rt;
}

// Pictures let the pointer through unless told otherwise, so decoration does not block what lies
// below it. Button bodies and an overlay's dim layer pass true.
Image* picture(RectTransform* rt, SpriteHandle sprite, Color color, bool catchesPointer) {
    auto* img = rt->gameObject().addComponent<Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    img->raycastTarget = catchesPointer;
    return img;
}

// Text wraps and ignores the pointer by default; a caller that needs a single line turns wrap off
// on the returned Text. An outline of 0 adds no Outline component at all.
Text* label(RectTransform* rt, const std::string& content, const TextStyle& style) {
    auto* t = rt->gameObject().addComponent<Text>();
    t->text = content;
    t->fontSize = style.size;
    t->color = style.color;
    t->alignment = style.align;
    t->wrap = true;
    t->raycastTarget = false;
    if (style.outline > 0) {
        auto* o = rt->gameObject().addComponent<Outline>();
        o->effectColor = style.outlineColor;
        o->effectDistance = {style.outline, -style.outline};
    }
    return t;
}

Text* label(const std::string& name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size, const std::string& content,
            const TextStyle& style) {
    return label(place(name, parent, anchor, pos, size), content, style);
}

Button* button(const std::string& name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size, const ButtonLook& look,
               std::function<void()> onClick) {
    RectTransform* rt = place(name, parent, anchor, pos, size);
    Image* body = picture(rt, uiart::roundedRect(px(size.x), px(size.y), size.y * 0.42f, 0.82f), look.body, true);
    auto* b = rt->gameObject().addComponent<Button>();
    pressable(rt->gameObject(), *body, look.edge);
    // The button holds the subscription to its own click event, so callers have nothing to store.
    // An empty function is not subscribed, as calling one would throw.
    if (onClick) b->keep(b->onClick.subscribe(std::move(onClick)));

    // Icon and caption sit side by side as one centred group.
    const float iconSize = size.y * 0.5f;
    // Space is needed only between two parts: an icon or a caption alone gets none and stays
    // centred.
    const float gap = look.hasIcon && !look.caption.empty() ? size.y * 0.18f : 0;
    const float captionWidth =
        look.caption.empty() ? 0
                             : FontMetrics::defaultFont()->measure(look.caption, static_cast<float>(look.captionSize));
    const float total = (look.hasIcon ? iconSize : 0) + gap + captionWidth;
    // x walks from the group's left end. At height 170 with a caption 200 wide, the icon is 85 and
    // the gap 30.6, in total 315.6. x starts at -157.8, the icon is centred at -115.3, and the
    // caption, starting at -42.2, is centred at 57.8.
    float x = -total / 2;
    if (look.hasIcon) {
        picture(place("Icon", &rt->transform(), {0.5f, 0.5f}, {x + iconSize / 2, 2}, {iconSize, iconSize}),
                uiart::icon(look.icon), uiart::colors::cream);
        x += iconSize + gap;
    }
    if (!look.caption.empty()) {
        // The 20 extra units and the wrap switched off below both keep the caption on one line,
        // even if it is drawn slightly wider than measured.
        RectTransform* cap =
            place("Caption", &rt->transform(), {0.5f, 0.5f}, {x + captionWidth / 2, 2}, {captionWidth + 20, size.y});
        label(cap, look.caption, {look.captionSize, uiart::colors::cream, TextAnchor::MiddleCenter, 3, look.edge})
            ->wrap = false;
    }
    return b;
}

// Wired like button, but with a disc for a body and no caption to measure, so the icon, half the
// diameter wide, simply sits in the middle.
Button* roundButton(const std::string& name, Transform* parent, Vec2 anchor, Vec2 pos, float diameter, Color bodyColor,
                    Color edge, uiart::Icon icon, std::function<void()> onClick) {
    RectTransform* rt = place(name, parent, anchor, pos, {diameter, diameter});
    Image* body = picture(rt, uiart::disc(px(diameter)), bodyColor, true);
    auto* b = rt->gameObject().addComponent<Button>();
    pressable(rt->gameObject(), *body, edge);
    if (onClick) b->keep(b->onClick.subscribe(std::move(onClick)));
    const float iconSize = diameter * 0.5f;
    picture(place("Icon", &rt->transform(), {0.5f, 0.5f}, {0, 0}, {iconSize, iconSize}), uiart::icon(icon),
            uiart::colors::cream);
    return b;
}

Overlay overlay(const std::string& name, Transform* parent, Vec2 panelSize, const std::string& title, Color ribbon,
                Color ribbonEdge) {
    Overlay o;
    o.root = fill(name, parent);
    picture(o.root, nullptr, uiart::colors::dim, true); // swallows the pointer over the run behind
    // Sits 40 units below the centre to balance the ribbon, which rises above the panel's top
    // edge.
    o.panel = place("Panel", &o.root->transform(), {0.5f, 0.5f}, {0, -40}, panelSize);
    auto* panelShadow = o.panel->gameObject().addComponent<Shadow>();
    panelShadow->effectColor = Color::rgb255(20, 10, 50, 120);
    panelShadow->effectDistance = {0, -18};
    picture(o.panel, uiart::roundedRect(px(panelSize.x), px(panelSize.y), 64), uiart::colors::cream);

    const Vec2 ribbonSize{panelSize.x * 0.86f, 150};
    // The pivot is the ribbon's top edge, so 75 up with a height of 150 puts half of it above the
    // panel and half over it. Panel content has to start more than 75 below the top.
    RectTransform* band = place("Ribbon", &o.panel->transform(), {0.5f, 1}, {0, 75}, ribbonSize);
    auto* bandShadow = band->gameObject().addComponent<Shadow>();
    bandShadow->effectColor = ribbonEdge;
    bandShadow->effectDistance = {0, -14};
    picture(band, uiart::roundedRect(px(ribbonSize.x), px(ribbonSize.y), 60, 0.85f), ribbon);
    // Long titles get a smaller size so that they stay on one line.
    const float wide = FontMetrics::defaultFont()->measure(title, 84);
    // Scales 84 by the room available over the measured width. A panel of 860 has a ribbon of
    // 739.6 and room for about 650.8; a title measuring 800 gets 68.3, cut to 68. Cutting rather
    // than rounding keeps the title from growing past the limit.
    const int titleSize = wide > ribbonSize.x * 0.88f ? static_cast<int>(84 * ribbonSize.x * 0.88f / wide) : 84;
    label(fill("Title", &band->transform()), title,
          {titleSize, uiart::colors::cream, TextAnchor::MiddleCenter, 5, ribbonEdge});
    // Done last, with the whole overlay built. Parts that callers add afterwards stay hidden along
    // with the root.
    o.root->gameObject().setActive(false);
    return o;
}

// Every call creates another camera and canvas without looking for existing ones, so call it once
// per scene.
Transform* messageScreen(const std::string& canvasName) {
    GameObject* camGo = GameObject::create("Main Camera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->addComponent<Camera>();
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = uiart::colors::grape;
    return &Canvas::create(canvasName)->transform();
}

} // namespace spin::kit
