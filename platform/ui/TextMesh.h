#pragma once
// Text standing in the 3D scene (name and position plates above the tops).
// The layout is in font units around the object's origin, placed by `anchor`;
// one font unit is characterSize / 10 units of the object's local space.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/TextLayout.h"

namespace spin {

class TextMesh : public Component {
public:
    std::string text;
    int fontSize = 13;
    float characterSize = 1;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    float lineSpacing = 1;
    Color color = Color::white();
    std::shared_ptr<const FontMetrics> font; // none: FontMetrics::defaultFont()

    // Local units per font unit.
    float unitScale() const { return characterSize * 0.1f; }
    const FontMetrics& metrics() const;
    // Lines in font units, the block placed against the origin by `anchor`.
    const TextLayout& layout() const;
    // Size of the block in local units.
    Vec2 size() const { return layout().size() * unitScale(); }

    // Every text mesh enabled on an active object, for the renderer.
    static const std::vector<TextMesh*>& all();
    void onEnable() override;
    void onDisable() override;

private:
    mutable TextLayout layout_;
    mutable std::string builtText_;
    mutable std::shared_ptr<const FontMetrics> heldFont_;
    mutable const FontMetrics* builtFont_ = nullptr;
    mutable TextStyle builtStyle_;
    mutable bool built_ = false;
};

} // namespace spin
