/*
 * Checks the length every frame; once it passes the limit, the lower position and smaller font
 * stay, since nothing here restores them for shorter text.
 */
#include "ui/TextSizeAdjustor.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

namespace spin {

void TextSizeAdjustor::update() {
    Text* text = gameObject().getComponent<Text>();
    if (!text || utf8::length(text->text) <= MAX_LENGTH) return;
    RectTransform& rt = RectTransform::of(gameObject());
    rt.setAnchoredPosition({rt.anchoredPosition().x, LONG_Y});
    text->fontSize = LONG_FONT_SIZE;
}

} // namespace spin
