/*
 * Stores colours by name: two names lead to fields, the rest to a small list searched from the
 * front.
 */
#include "platform/render/Material.h"

namespace spin {

void Material::setColor(std::string_view property, Color c) {
    if (property == colorProperty) {
        color = c;
        return;
    }
    if (property == glowColorProperty) {
        glowColor = c;
        return;
    }
    // Overwriting in place keeps each name in the list once.
    for (auto& [name, value] : extra_)
        if (name == property) {
            value = c;
            return;
        }
    extra_.emplace_back(std::string(property), c);
}

Color Material::getColor(std::string_view property) const {
    if (property == colorProperty) return color;
    if (property == glowColorProperty) return glowColor;
    for (const auto& [name, value] : extra_)
        if (name == property) return value;
    // An unknown name looks the same as one set to clear; hasProperty() tells them apart.
    return Color::clear();
}

bool Material::hasProperty(std::string_view property) const {
    if (property == colorProperty || property == glowColorProperty) return true;
    for (const auto& entry : extra_)
        if (entry.first == property) return true;
    return false;
}

} // namespace spin
