/*
 * Breaks text into lines in one pass, remembering the last space as a possible break, then
 * measures the block and places each baseline by the anchor. Lines hold byte ranges rather than
 * text, so caretPoint() needs the same text and font as the last build(). Y grows upwards, so
 * later lines have smaller y values.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <limits>

#include "platform/ui/Utf8.h"

namespace spin {

Vec2 anchorFractions(TextAnchor a) {
    // The enum runs in rows of three: MiddleRight is 5, so 5 % 3 = 2 gives x 1 and 5 / 3 = 1 gives
    // y 0.5.
    int i = static_cast<int>(a);
    return {(i % 3) * 0.5f, 1.0f - (i / 3) * 0.5f};
}

void TextLayout::build(std::string_view text, const FontMetrics& font, const TextStyle& style, const Rect& box) {
    lines_.clear();
    fontSize_ = style.size;
    const float maxWidth = style.wrap ? std::max(box.width, 0.0f) : std::numeric_limits<float>::infinity();
    auto emit = [&](std::size_t b, std::size_t e, float w) {
        lines_.push_back({static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(e), w, Vec2(0)});
    };

    constexpr std::size_t none = std::string_view::npos;
    std::size_t lineStart = 0, breakAt = none;
    float width = 0, widthBeforeBreak = 0, widthAfterBreak = 0;
    char32_t prev = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        const char32_t c = utf8::next(text, i);
        if (c == U'\n') {
            emit(lineStart, at, width);
            lineStart = i;
            width = 0;
            breakAt = none;
            prev = 0;
            continue;
        }
        const float adv = font.advance(c, style.size) + (prev ? font.kerning(prev, c, style.size) : 0.0f);
        prev = c;
        // A space may hang past the edge without forcing a break, and a line's first character is
        // placed even when the box is narrower than it.
        if (width + adv > maxWidth && at > lineStart && c != U' ') {
            if (breakAt != none) {
                // At width 50 and 10 per character, "aaa bbb" overflows at the second b: "aaa" is
                // emitted with width 30, the space is dropped, and the new line starts with the
                // first b's width of 10.
                emit(lineStart, breakAt, widthBeforeBreak);
                lineStart = breakAt + 1;
                width = widthAfterBreak;
            } else {
                emit(lineStart, at, width);
                lineStart = at;
                width = 0;
            }
            breakAt = none;
        }
        if (c == U' ') {
            breakAt = at;
            widthBeforeBreak = width;
            widthAfterBreak = 0;
        } else if (breakAt != none) {
            widthAfterBreak += adv;
        }
        width += adv;
    }
    // Empty text also gets one empty line here, so it still has a height and a caret position.
    emit(lineStart, text.size(), width);

    lineHeight_ = font.lineHeight(style.size) * style.lineSpacing;
    float widest = 0;
    for (const TextLine& l : lines_) widest = std::max(widest, l.width);
    size_ = {widest, lineHeight_ * static_cast<float>(lines_.size())};

    const Vec2 f = anchorFractions(style.alignment);
    // The fraction shares out the spare height: a block of 40 centred in a box of 100 has its top
    // at box.y + 40 + 30.
    const float top = box.y + size_.y + (box.height - size_.y) * f.y;
    const float ascent = font.ascent(style.size);
    for (std::size_t k = 0; k < lines_.size(); ++k) {
        TextLine& l = lines_[k];
        l.origin.x = box.x + (box.width - l.width) * f.x;
        l.origin.y = top - ascent - lineHeight_ * static_cast<float>(k);
    }
}

Vec2 TextLayout::caretPoint(std::string_view text, const FontMetrics& font, std::size_t offset) const {
    if (lines_.empty()) return {0, 0};
    // An offset past the last line's end falls back to that line.
    const TextLine* line = &lines_.back();
    for (const TextLine& l : lines_)
        if (offset <= l.end) {
            line = &l;
            break;
        }
    std::size_t from = std::min<std::size_t>(line->begin, text.size());
    std::size_t to = std::clamp<std::size_t>(offset, from, std::min<std::size_t>(line->end, text.size()));
    return {line->origin.x + font.measure(text.substr(from, to - from), fontSize_), line->origin.y};
}

} // namespace spin
