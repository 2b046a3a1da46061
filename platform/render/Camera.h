#pragma once
// A view into the scene. Cameras draw in order of `depth` (lower first) into
// their viewport rectangle of the screen; each clears as its flags say, then
// draws the renderers whose layer is in its culling mask.
//
// The world is left-handed (x right, y up, z forward) and a camera looks
// along its transform's forward; the view matrix mirrors z so that GL's
// right-handed clip space sees the same picture.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace spin {

enum class CameraClear {
    Sky,        // the gradient sky below
    SolidColor, // backgroundColor
    Depth,      // keep the colour, clear depth (overlay cameras)
    Nothing,
};

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
    Vec3 at(float t) const { return origin + direction * t; }
};

class Camera : public Component {
public:
    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClear clearFlags = CameraClear::Sky;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    // Gradient sky: colour straight up, at the horizon and straight down.
    Color skyTop{0.25f, 0.45f, 0.85f, 1};
    Color skyHorizon{0.80f, 0.90f, 1.00f, 1};
    Color skyBottom{0.55f, 0.60f, 0.70f, 1};
    std::uint32_t cullingMask = 0xFFFFFFFFu; // bit n draws layer n
    float depth = 0;
    Vec4 viewport{0, 0, 1, 1}; // x, y, width, height as fractions of the screen (y from the bottom)

    // The first enabled camera tagged "MainCamera", or nullptr.
    static Camera* main();
    // Every camera enabled on an active object, sorted by depth (stable).
    static const std::vector<Camera*>& allSorted();

    // Size of this camera's viewport in pixels of the Screen (the window's
    // drawable; the portrait reference size headless).
    float pixelWidth() const;
    float pixelHeight() const;
    float aspect() const;

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

    // x, y in screen pixels from the lower-left corner, z the distance in
    // front of the camera (negative behind it).
    Vec3 worldToScreenPoint(Vec3 world) const;
    // x, y as 0..1 fractions of the viewport, z as above.
    Vec3 worldToViewportPoint(Vec3 world) const;
    // World point at a screen pixel and a distance in front of the camera.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    // Ray from the camera through a screen pixel.
    Ray screenPointToRay(Vec2 screen) const;

    void onEnable() override;
    void onDisable() override;
};

} // namespace spin
