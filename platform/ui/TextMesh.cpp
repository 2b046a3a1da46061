/*
 * Keeps a list of the enabled text meshes and gives each a cached layout. Enabling adds a mesh to
 * the list and disabling removes it, so the raw pointers rely on onDisable running before a mesh
 * is destroyed.
 */
#include "platform/ui/TextMesh.h"

#include <algorithm>

namespace spin {
namespace {
std::vector<TextMesh*>& registry() {
    static std::vector<TextMesh*> list;
    return list;
}
} // namespace

const std::vector<TextMesh*>& TextMesh::all() {
    return registry();
}
void TextMesh::onEnable() {
    registry().push_back(this);
}
void TextMesh::onDisable() {
    std::erase(registry(), this);
}

const FontMetrics& TextMesh::metrics() const {
    if (font) return *font;
    heldFont_ = FontMetrics::defaultFont();
    return *heldFont_;
}

const TextLayout& TextMesh::layout() const {
    const FontMetrics& f = metrics();
    TextStyle style{static_cast<float>(fontSize), lineSpacing, anchor, false};
    // The box and wrapping never vary here, so they aren't compared. characterSize is left out
    // too, as it scales the size only after layout.
    bool same = built_ && builtFont_ == &f && builtText_ == text && builtStyle_.size == style.size &&
                builtStyle_.lineSpacing == style.lineSpacing && builtStyle_.alignment == style.alignment;
    if (!same) {
        // An empty box at the origin: the anchor decides which side of it the text grows to.
        layout_.build(text, f, style, Rect{});
        builtText_ = text;
        builtFont_ = &f;
        builtStyle_ = style;
        built_ = true;
    }
    return layout_;
}

} // namespace spin
