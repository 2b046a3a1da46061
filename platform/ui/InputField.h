#pragma once
// A single-line text input. A click focuses it (the window then sends typed
// text); typed text goes in at the caret up to `characterLimit` code points;
// Backspace, Delete, the arrows, Home and End edit; Enter ends the edit and
// Escape ends it restoring the text it began with. The shown text goes to
// `textComponent`; the placeholder shows while the text is empty.
#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"

namespace spin {

class Graphic;
class Text;

enum class EditKey { Backspace, Delete, Left, Right, Home, End, Submit, Cancel };

class InputField : public Selectable, public PointerClickHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0; // code points; 0 means no limit
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Replaces the text (cut to the limit) and tells the listeners when it changed.
    void setText(std::string_view text);
    void setTextWithoutNotify(std::string_view text);

    bool isFocused() const { return focused_; }
    // Caret position in code points.
    std::size_t caretPosition() const { return caret_; }
    void setCaretPosition(std::size_t index);
    // On for half a second, off for half a second, from when the edit began (real time).
    bool caretVisible() const;

    void activate();
    void deactivate();

    // Typing while focused; the input system forwards the window's text and keys.
    void insertText(std::string_view utf8);
    void editKey(EditKey key);

    void start() override { refresh(); }
    void onDisable() override;
    void onPointerClick(const PointerEvent& e) override;

    // Called by the event system when the focus arrives or leaves.
    void beginEdit();
    void endEdit();

private:
    void refresh();
    void changed();
    std::string text_;
    std::string original_;
    std::size_t caret_ = 0;
    bool focused_ = false;
    float focusTime_ = 0;
};

} // namespace spin
