/*
 * Keeps the list of enabled cameras and converts between world, viewport and screen coordinates.
 * Enabling and disabling a camera edits one shared list, from which allSorted() and main() answer.
 * The conversions all rest on viewMatrix() and projectionMatrix(), with the viewport rectangle
 * given as fractions of the screen.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/ui/Screen.h"

namespace spin {
namespace {
// The pointers are not owned; onDisable() must run before a camera goes away, or both lists keep a
// dangling entry.
struct CameraList {
    std::vector<Camera*> enabled;
    std::vector<Camera*> sorted;
    bool dirty = true;
};
CameraList& cameras() {
    static CameraList list;
    return list;
}
float screenW() {
    return static_cast<float>(Screen::width());
}
float screenH() {
    return static_cast<float>(Screen::height());
}
} // namespace

void Camera::onEnable() {
    auto& c = cameras();
    c.enabled.push_back(this);
    c.dirty = true;
}

void Camera::onDisable() {
    auto& c = cameras();
    std::erase(c.enabled, this);
    c.dirty = true;
}

// Cameras of equal depth keep their previous relative order. The reference is to the shared list,
// which a later call may refill or reorder.
const std::vector<Camera*>& Camera::allSorted() {
    auto& c = cameras();
    if (c.dirty) {
        c.sorted = c.enabled;
        c.dirty = false;
    }
    // Depth may change at any time: sort every call. An insertion sort is
    // stable and, unlike std::stable_sort, needs no buffer from the heap.
    auto& v = c.sorted;
    for (std::size_t i = 1; i < v.size(); ++i)
        for (std::size_t j = i; j > 0 && v[j]->depth < v[j - 1]->depth; --j) std::swap(v[j], v[j - 1]);
    return c.sorted;
}

// Picks the first match in the order of enabling, whatever the depths; null when no enabled camera
// has the tag.
Camera* Camera::main() {
    for (Camera* cam : cameras().enabled)
        if (cam->gameObject().compareTag("MainCamera")) return cam;
    return nullptr;
}

// The floor of one pixel keeps aspect() and screenPointToRay() from dividing by zero when the
// screen or viewport has no size.
float Camera::pixelWidth() const {
    return std::max(1.0f, viewport.z * screenW());
}
float Camera::pixelHeight() const {
    return std::max(1.0f, viewport.w * screenH());
}
float Camera::aspect() const {
    return pixelWidth() / pixelHeight();
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Inverse of the camera's pose without scale, then z mirrored into GL's convention.
    Mat4 pose = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    // The camera looks along +z, GL along -z: a point 5 ahead ends up at eye z -5.
    Mat4 mirror = glm::scale(Mat4(1), Vec3(1, 1, -1));
    return mirror * glm::inverse(pose);
}

Mat4 Camera::projectionMatrix() const {
    // Keeps the matrix finite and invertible: near 1 with far 0.5 becomes 1 and 1.001.
    const float n = std::max(nearClipPlane, 1e-4f);
    const float f = std::max(farClipPlane, n * 1.001f);
    return glm::perspective(math::clamp(fieldOfView, 0.01f, 179.0f) * math::deg2rad, aspect(), n, f);
}

// The returned z is the distance along the view axis, negative behind the camera; there x and y
// come out mirrored, so check z before using them.
Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    const Vec4 eye = viewMatrix() * Vec4(world, 1);
    const Vec4 clip = projectionMatrix() * eye;
    const float w = clip.w != 0 ? clip.w : 1e-6f;
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, -eye.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Vec3 v = worldToViewportPoint(world);
    const float x0 = viewport.x * screenW();
    const float y0 = viewport.y * screenH();
    return {x0 + v.x * pixelWidth(), y0 + v.y * pixelHeight(), v.z};
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    const float x0 = viewport.x * screenW();
    const float y0 = viewport.y * screenH();
    // Undoes worldToScreenPoint(): with a viewport starting at 960 and 960 wide, pixel 1440 gives
    // 0, the centre.
    const float ndcX = ((screen.x - x0) / pixelWidth()) * 2 - 1;
    const float ndcY = ((screen.y - y0) / pixelHeight()) * 2 - 1;
    const Mat4 inv = glm::inverse(viewProjection());
    Vec4 nearP = inv * Vec4(ndcX, ndcY, -1, 1);
    Vec4 farP = inv * Vec4(ndcX, ndcY, 1, 1);
    // Dividing by w undoes the perspective; the line from the near to the far point gives the
    // direction.
    const Vec3 a = Vec3(nearP) / nearP.w, b = Vec3(farP) / farP.w;
    return {transform().position(), math::normalized(b - a)};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    const Ray r = screenPointToRay(Vec2(screen));
    // z is the distance along the view axis, as worldToScreenPoint reports it.
    const float along = glm::dot(r.direction, transform().forward());
    // Off-axis rays must run further to reach the same depth: at 60 degrees, along is 0.5, so
    // depth 5 needs length 10.
    return r.origin + r.direction * (along > 1e-6f ? screen.z / along : screen.z);
}

} // namespace spin
