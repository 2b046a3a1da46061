#pragma once
// Moves a text down and shrinks its font once it runs longer than 20 characters.
#include <cstddef>

#include "platform/core/Component.h"

namespace spin {

class TextSizeAdjustor : public Component {
public:
    static constexpr std::size_t MAX_LENGTH = 20;
    static constexpr float LONG_Y = -200;
    static constexpr int LONG_FONT_SIZE = 60;

    void update() override;
};

} // namespace spin
