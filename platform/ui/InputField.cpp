/*
 * Keeps an edited UTF-8 string with a caret counted in code points, which becomes a byte offset
 * only where the string is cut or extended. Typing and editing keys that alter the text end in
 * changed(), which updates the shown text before listeners run. activate() and deactivate() only
 * move the focus in EventSystem; beginEdit() and endEdit() switch the editing state and SDL's text
 * input.
 */
#include "platform/ui/InputField.h"

#include <SDL.h>

#include "platform/core/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

namespace spin {
namespace {
// Cuts `s` to at most `limit` code points (0: no limit).
std::string limited(std::string_view s, int limit) {
    if (limit <= 0) return std::string(s);
    // The limit becomes a byte offset first, so a multi-byte character is not split.
    return std::string(s.substr(0, utf8::offsetOf(s, static_cast<std::size_t>(limit))));
}
} // namespace

void InputField::setText(std::string_view t) {
    std::string before = text_;
    setTextWithoutNotify(t);
    // Compared after the cut: with a limit of 3, setting "abcd" over "abc" raises nothing.
    if (text_ != before) onValueChanged.raise(text_);
}

void InputField::setTextWithoutNotify(std::string_view t) {
    text_ = limited(t, characterLimit);
    // A shorter text pulls the caret back to its end; a longer one leaves it where it was.
    caret_ = std::min(caret_, utf8::length(text_));
    refresh();
}

void InputField::setCaretPosition(std::size_t index) {
    caret_ = std::min(index, utf8::length(text_));
}

bool InputField::caretVisible() const {
    if (!focused_) return false;
    float t = Time::realtimeSinceStartup() - focusTime_;
    // At 0.7 s the product 1.4 truncates to 1, which is odd, so the caret is hidden.
    return static_cast<long>(t * 2.0f) % 2 == 0;
}

void InputField::activate() {
    if (isInteractable()) EventSystem::setFocus(this);
}

void InputField::deactivate() {
    if (EventSystem::focused() == this) EventSystem::setFocus(nullptr);
}

void InputField::beginEdit() {
    focused_ = true;
    // Kept for Cancel, which puts this text back.
    original_ = text_;
    caret_ = utf8::length(text_);
    focusTime_ = Time::realtimeSinceStartup();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void InputField::endEdit() {
    if (!focused_) return;
    // Cleared before the event, so a listener that leads back here returns at the check above and
    // onEndEdit is raised once per edit.
    focused_ = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    onEndEdit.raise(text_);
}

void InputField::insertText(std::string_view in) {
    if (!focused_) return;
    std::size_t count = utf8::length(text_);
    // Taken before the loop, which advances caret_ while text_ is still unchanged.
    std::size_t at = utf8::offsetOf(text_, caret_);
    std::string add;
    for (std::size_t i = 0; i < in.size();) {
        char32_t c = utf8::next(in, i);
        if (c < 0x20 || c == 0x7F) continue; // a single-line field takes no control characters
        // Counts the old text plus what was accepted so far: four characters with a limit of 5
        // take only the "x" of "xy".
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
        utf8::append(add, c);
        ++count;
        ++caret_;
    }
    if (add.empty()) return;
    text_.insert(at, add);
    changed();
}

void InputField::editKey(EditKey key) {
    if (!focused_) return;
    const std::size_t n = utf8::length(text_);
    switch (key) {
    case EditKey::Backspace:
        if (caret_ == 0) return;
        // Backspace is a Delete one step to the left: in "abc" with the caret at 2, it moves to 1
        // and "b" goes.
        --caret_;
        [[fallthrough]];
    case EditKey::Delete: {
        if (caret_ >= n) return;
        std::size_t from = utf8::offsetOf(text_, caret_);
        std::size_t to = utf8::offsetOf(text_, caret_ + 1);
        text_.erase(from, to - from);
        changed();
        return;
    }
    case EditKey::Left:
        if (caret_ > 0) --caret_;
        return;
    case EditKey::Right:
        if (caret_ < n) ++caret_;
        return;
    case EditKey::Home: caret_ = 0; return;
    case EditKey::End: caret_ = n; return;
    case EditKey::Submit: deactivate(); return;
    case EditKey::Cancel:
        // Restored before the focus is given up, so an onEndEdit raised by leaving carries the
        // original text.
        if (text_ != original_) {
            text_ = original_;
            caret_ = utf8::length(text_);
            changed();
        }
        deactivate();
        return;
    }
}

void InputField::onDisable() {
    deactivate();
    Selectable::onDisable();
}

void InputField::onPointerClick(const PointerEvent&) {
    activate();
}

void InputField::changed() {
    refresh();
    onValueChanged.raise(text_);
}

void InputField::refresh() {
    if (Text* t = textComponent.get()) t->text = text_;
    if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty());
}

} // namespace spin
