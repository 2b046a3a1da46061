#pragma once
// The root of a tree of interface elements. A screen canvas covers the window:
// with a CanvasScaler its rectangle is the window size in reference units
// (1080 x 1920 portrait, matching height), and its transform maps those units
// to screen pixels, so elements below it have world positions in pixels. A
// world-space canvas (name plates) keeps its own size and sits in the 3D scene.
//
// For the renderer: drawOrder() lists the root canvases in the order to draw
// them (lower sorting order first, then the order they were enabled), and
// collectGraphics() gives one canvas's visible graphics back to front. For
// each graphic: finalColor() (tint and group alpha applied), clipRect() (masks),
// the Shadow/Outline components on its object (drawn first), and by type
// Image::quad(), RawImage::quad() or Text::layout() with its rectangle's
// localToWorld. Screen canvases are drawn with a pixel projection (origin
// lower-left), world-space ones with the 3D camera.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace spin {

class Graphic;
class RectTransform;

enum class RenderMode {
    ScreenOverlay, // drawn over everything, in screen pixels
    ScreenCamera,  // laid out like an overlay; the renderer draws it with `worldCamera`
    WorldSpace     // a rectangle in the 3D scene, placed by its transform
};

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenOverlay;
    int sortingOrder = 0;
    float planeDistance = 100;
    Ref<Component> worldCamera; // the camera component of a ScreenCamera canvas, if set

    // A screen canvas with a scaler at the reference resolution, under `parent` or at the root.
    static Canvas* create(std::string name, int sortingOrder = 0, Transform* parent = nullptr);

    bool isScreenSpace() const { return renderMode != RenderMode::WorldSpace; }
    // True when no canvas lies above this one.
    bool isRootCanvas() const;
    // Screen pixels per canvas unit (1 for world-space canvases).
    float scaleFactor() const;
    RectTransform& rectTransform() const;

    // Screen point to a point in the canvas's own space (reference units, origin at its centre) and back.
    Vec2 screenToCanvas(Vec2 screen) const;
    Vec2 canvasToScreen(Vec2 canvasPoint) const;

    // Appends the graphics of this canvas that are drawn, back to front.
    void collectGraphics(std::vector<Graphic*>& out) const;
    // Fits a screen canvas to the window and places every element below it.
    void layout();
    // Only the first half of layout(): a root screen canvas takes the window's size.
    void fitToScreen();

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // Lays out every root canvas (the frame loop does this before input and before drawing).
    static void updateLayouts();
    // Enabled root canvases in draw order, as of the last updateLayouts().
    static const std::vector<Canvas*>& drawOrder();

private:
    unsigned long long enableOrder_ = 0;
};

} // namespace spin
