/*
 * Lays out a text block on demand and caches the result against the inputs it was built from. The
 * public fields can be changed freely, because layout() compares them on each call; preferredSize
 * and fitSize measure with layouts of their own and leave the cache alone.
 */
#include "platform/ui/Text.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/Utf8.h"

namespace spin {

const FontMetrics& Text::metrics() const {
    if (font) return *font;
    heldFont_ = FontMetrics::defaultFont(); // kept alive while the layout refers to it
    return *heldFont_;
}

const TextLayout& Text::layout() const {
    const FontMetrics& f = metrics();
    TextStyle style{static_cast<float>(fontSize), lineSpacing, alignment, wrap};
    Rect box = rectTransform().rect();
    // The font is compared by address, not by content.
    bool same = built_ && builtFont_ == &f && builtText_ == text && builtBox_ == box &&
                builtStyle_.size == style.size && builtStyle_.lineSpacing == style.lineSpacing &&
                builtStyle_.alignment == style.alignment && builtStyle_.wrap == style.wrap;
    if (!same) {
        layout_.build(text, f, style, box);
        builtText_ = text;
        builtFont_ = &f;
        builtStyle_ = style;
        builtBox_ = box;
        built_ = true;
    }
    return layout_;
}

Vec2 Text::preferredSize() const {
    TextLayout l;
    // Wrapping is off, so the empty box doesn't limit the line width.
    l.build(text, metrics(), {static_cast<float>(fontSize), lineSpacing, alignment, false}, {});
    return l.size();
}

float Text::preferredHeight() const {
    return layout().size().y;
}

void Text::fitSize(int largest, int smallest) {
    const Rect box = rectTransform().rect();
    TextLayout l;
    auto fits = [&](int size) {
        l.build(text, metrics(), {static_cast<float>(size), lineSpacing, alignment, wrap}, box);
        if (l.size().y > box.height || l.size().x > box.width) return false;
        const auto& lines = l.lines();
        // Two lines that meet at the same byte had no break character dropped between them. If
        // "abcdef" splits into 0..3 and 3..6, byte 3 is 'd', not a space, so the size is refused.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i].end == lines[i + 1].begin && lines[i].end < text.size() && text[lines[i].end] != ' ')
                return false; // broken inside a word
        return true;
    };
    // Steps down one size at a time; from 20 to 18 it tests 20 and 19, then takes 18 untested.
    int size = largest;
    while (size > smallest && !fits(size)) --size;
    fontSize = size;
}

Vec2 Text::caretPoint(std::size_t index) const {
    // The index counts code points but the layout works in bytes: after a leading two-byte
    // character, index 1 becomes offset 2.
    return layout().caretPoint(text, metrics(), utf8::offsetOf(text, index));
}

} // namespace spin
