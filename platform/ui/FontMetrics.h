#pragma once
// How wide and tall text is, for layout and measuring. The interface model
// only needs sizes; the renderer installs metrics taken from its real glyphs
// with setDefault(), and until then a built-in estimate stands in for them.
#include <memory>
#include <string_view>

namespace spin {

class FontMetrics {
public:
    virtual ~FontMetrics() = default;

    // Horizontal advance of one code point at a font size (pixels per em).
    virtual float advance(char32_t c, float size) const = 0;
    // Extra advance between a pair of code points (usually negative or 0).
    virtual float kerning(char32_t a, char32_t b, float size) const { return 0; }
    // Distance from one baseline to the next at line spacing 1.
    virtual float lineHeight(float size) const = 0;
    // Height of the tallest glyphs above the baseline.
    virtual float ascent(float size) const = 0;

    // Width of a single line of UTF-8 text (line breaks are not handled here).
    float measure(std::string_view utf8, float size) const;

    // The metrics used by texts that name no font of their own.
    static std::shared_ptr<const FontMetrics> defaultFont();
    // Replaces the default metrics; nullptr brings back the built-in estimate.
    static void setDefault(std::shared_ptr<const FontMetrics> font);
};

// Proportional estimate of a rounded sans-serif face: narrow, normal and wide
// character classes, so that measured widths come within some 15% of real text.
class EstimatedFont : public FontMetrics {
public:
    float advance(char32_t c, float size) const override;
    float lineHeight(float size) const override { return size * 1.15f; }
    float ascent(float size) const override { return size * 0.8f; }
};

} // namespace spin
