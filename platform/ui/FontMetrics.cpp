/*
 * Adds up glyph advances and pair kerning to measure a line, keeps the shared default metrics, and
 * estimates glyph widths by character class until a font is set.
 */
#include "platform/ui/FontMetrics.h"

#include <string_view>

#include "platform/core/Statics.h"
#include "platform/ui/Utf8.h"

namespace spin {
namespace {
Static<std::shared_ptr<const FontMetrics>>& installed() {
    static Static<std::shared_ptr<const FontMetrics>> font;
    return font;
}
} // namespace

float FontMetrics::measure(std::string_view s, float size) const {
    float w = 0;
    char32_t prev = 0;
    for (std::size_t i = 0; i < s.size();) {
        char32_t c = utf8::next(s, i);
        // Zero in prev means no pair yet, so the first code point gets no kerning.
        if (prev) w += kerning(prev, c, size);
        w += advance(c, size);
        prev = c;
    }
    return w;
}

std::shared_ptr<const FontMetrics> FontMetrics::defaultFont() {
    static const auto estimate = std::make_shared<const EstimatedFont>();
    const auto& font = installed().get();
    // The caller shares ownership, so metrics it already holds outlive a later setDefault().
    return font ? font : estimate;
}

void FontMetrics::setDefault(std::shared_ptr<const FontMetrics> font) {
    installed() = std::move(font);
}

float EstimatedFont::advance(char32_t c, float size) const {
    static constexpr std::u32string_view narrow = U"il.,:;!|'`1Ijt()[]f";
    static constexpr std::u32string_view wide = U"MWmw@%";
    if (c == U' ') return size * 0.28f;
    if (c == U'\t') return size * 1.12f;
    if (c < 0x20) return 0;
    if (narrow.find(c) != std::u32string_view::npos) return size * 0.3f;
    if (wide.find(c) != std::u32string_view::npos) return size * 0.85f;
    if (c >= U'A' && c <= U'Z') return size * 0.66f;
    if (c >= 0x2E80) return size; // CJK and other full-width scripts
    return size * 0.55f;
}

} // namespace spin
