#pragma once
// A score label that follows Monitor's score or best score; `number` picks
// which (1 score, 2 best, 2000 score with a bounce, 1000 a fixed caption).
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace spin {

class Text;

class VyTextUpdater : public Component {
public:
    std::int32_t number = 0;
    Ref<Text> textComponent;
    std::int32_t fadeFlag = 0; // set to -1, not read
    Vec3 ActualScale{1};

    void start() override;
    void update() override;

private:
    void show(std::int32_t value);
    void bounce();
    std::int32_t lastScore_ = 0; // the score at the last bounce check
};

} // namespace spin
