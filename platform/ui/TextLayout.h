#pragma once
// Line breaking and placement of a block of text inside a box, shared by
// interface texts and world-space texts. Breaks at line feeds and, when
// wrapping, at the last space that fits (or inside a word longer than a line).
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Rect.h"

namespace spin {

// Where a block of text sits in its box.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Horizontal (0 left, 0.5 centre, 1 right) and vertical (0 bottom .. 1 top) fractions of an anchor.
Vec2 anchorFractions(TextAnchor a);

struct TextLine {
    std::uint32_t begin = 0; // byte range of the line in the text, without its break
    std::uint32_t end = 0;
    float width = 0;
    Vec2 origin{0}; // left end of the baseline, in the box's space
};

struct TextStyle {
    float size = 14;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = false;
};

class TextLayout {
public:
    // Lays `text` out in `box`; keeps its buffers, so repeated builds do not allocate.
    void build(std::string_view text, const FontMetrics& font, const TextStyle& style, const Rect& box);

    const std::vector<TextLine>& lines() const { return lines_; }
    // Width of the widest line and height of all lines.
    Vec2 size() const { return size_; }
    float lineHeight() const { return lineHeight_; }
    // Baseline point just before byte `offset` of the text the layout was built from.
    Vec2 caretPoint(std::string_view text, const FontMetrics& font, std::size_t offset) const;

private:
    std::vector<TextLine> lines_;
    Vec2 size_{0};
    float lineHeight_ = 0;
    float fontSize_ = 0;
};

} // namespace spin
