#pragma once
// Small builders for the game's interface elements in its house style:
// rectangles placed by anchors, tinted pictures, outlined texts, chunky
// buttons that sink into their shadow when pressed, round icon buttons and
// full-screen dimmed overlays with a panel and a title ribbon.
#include <functional>
#include <string>

#include "content/interface/UiArt.h"
#include "platform/math/Math.h"
#include "platform/ui/TextLayout.h"

namespace spin {

class Button;
class Image;
class RectTransform;
class Text;
class Transform;

namespace kit {

// A rectangle under `parent`, its pivot at `anchor` and the anchors there too.
RectTransform* place(const std::string& name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size);
// A rectangle stretched over its parent (with `inset` units free on each side).
RectTransform* fill(const std::string& name, Transform* parent, float inset = 0);

Image* picture(RectTransform* rt, SpriteHandle sprite, Color color, bool catchesPointer = false);

struct TextStyle {
    int size = 60;
    Color color = uiart::colors::cream;
    TextAnchor align = TextAnchor::MiddleCenter;
    float outline = 4; // outline width in units; 0 for none
    Color outlineColor = uiart::colors::ink;
};
Text* label(RectTransform* rt, const std::string& content, const TextStyle& style);
Text* label(const std::string& name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size, const std::string& content,
            const TextStyle& style);

struct ButtonLook {
    Color body = uiart::colors::mint;
    Color edge = uiart::colors::mintDark; // the shadow it sinks into
    uiart::Icon icon = uiart::Icon::Play;
    bool hasIcon = true;
    std::string caption; // empty: icon only
    int captionSize = 70;
};
// A rounded button of `size` units; the caption sits right of the icon.
Button* button(const std::string& name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size, const ButtonLook& look,
               std::function<void()> onClick);
// A round button with a centred icon.
Button* roundButton(const std::string& name, Transform* parent, Vec2 anchor, Vec2 pos, float diameter, Color body,
                    Color edge, uiart::Icon icon, std::function<void()> onClick);

// A hidden full-screen overlay: a dim layer that swallows the pointer, a
// panel of `panelSize` and a ribbon with `title`. Returns the panel.
struct Overlay {
    RectTransform* root = nullptr;
    RectTransform* panel = nullptr;
};
Overlay overlay(const std::string& name, Transform* parent, Vec2 panelSize, const std::string& title, Color ribbon,
                Color ribbonEdge);

// A scene of its own showing only a message screen: a camera tagged
// "MainCamera" clearing to the game's background colour and an empty screen
// canvas named `canvasName`, whose transform is returned.
Transform* messageScreen(const std::string& canvasName);

} // namespace kit

} // namespace spin
