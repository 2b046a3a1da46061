#pragma once
// The named layers of the roster's notification camera. The engine keeps
// layers as numbers; these are the two the notification canvas asks for by
// name: a camera on "Notification" is switched on only while a banner or an
// alert is up, one on "FirstScene" stays on.
#include <cstdint>
#include <string_view>

namespace spin::layers {

constexpr int Notification = 8;
constexpr int FirstScene = 9;

// The layer's name, or "" for a layer without one.
constexpr std::string_view layerToName(int layer) {
    switch (layer) {
    case 0: return "Default";
    case Notification: return "Notification";
    case FirstScene: return "FirstScene";
    default: return "";
    }
}

constexpr std::uint32_t maskOf(int layer) {
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

} // namespace spin::layers
