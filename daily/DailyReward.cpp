/*
 * Reaches the tile's label through the tick's first child; without a tick, child or Text, reading
 * gives null and writing does nothing.
 */
#include "daily/DailyReward.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace spin {

Text* DailyReward::label() const {
    if (!done || done->transform().childCount() == 0) return nullptr;
    return done->transform().child(0)->gameObject().getComponent<Text>();
}

void DailyReward::setLabel(const char* text) const {
    if (Text* t = label()) t->text = text;
}

} // namespace spin
