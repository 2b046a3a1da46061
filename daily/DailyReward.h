#pragma once
// One day's tile in the daily reward panel: the day, its reward, the tick
// shown once the day is behind (its first child holds the tile's label) and
// the claim button of today's tile.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class RawImage;
class RectTransform;
class Text;

class DailyReward : public Component {
public:
    Ref<Text> text_day;
    Ref<Text> text_reward;
    Ref<RectTransform> star;  // decoration only
    Ref<RawImage> done;       // the tick
    Ref<RectTransform> claim; // carries the claim button

    // The text on the tick's first child (none when the tile has no label).
    Text* label() const;
    void setLabel(const char* text) const;
};

} // namespace spin
