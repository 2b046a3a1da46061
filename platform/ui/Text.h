#pragma once
// A block of text in the element's rectangle: content (UTF-8), font size in
// canvas units, alignment, line spacing and wrapping. layout() gives the
// renderer its lines, each with its byte range and baseline; the sizes come
// from the text's font metrics (the default font's unless one is set).
#include <memory>
#include <string>

#include "platform/ui/FontMetrics.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace spin {

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    // Breaks lines to fit the rectangle's width; otherwise lines run past it.
    bool wrap = true;
    std::shared_ptr<const FontMetrics> font; // none: FontMetrics::defaultFont()

    const FontMetrics& metrics() const;
    // The lines as placed in the current rectangle; rebuilt only when something changed.
    const TextLayout& layout() const;
    // Size the text needs without wrapping: widest line by all lines.
    Vec2 preferredSize() const;
    // Height the text needs when wrapped to the current width.
    float preferredHeight() const;
    // Sets fontSize to the largest size from `largest` down to `smallest` at
    // which the text fits its rectangle without breaking a word (`smallest`
    // when none does), for texts whose content changes at run time.
    void fitSize(int largest, int smallest);
    // Baseline point, in the rectangle's space, just before code point `index`.
    Vec2 caretPoint(std::size_t index) const;

private:
    mutable TextLayout layout_;
    mutable std::string builtText_;
    mutable const FontMetrics* builtFont_ = nullptr;
    mutable std::shared_ptr<const FontMetrics> heldFont_;
    mutable TextStyle builtStyle_;
    mutable Rect builtBox_;
    mutable bool built_ = false;
};

} // namespace spin
