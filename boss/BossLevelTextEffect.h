#pragma once
// The two instruction texts of a boss level (on the race screen): once the
// run starts the first fades in, the second fades and grows in, then both
// fade out again.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace spin {

class Text;

class BossLevelTextEffect : public Component {
public:
    std::vector<Ref<Text>> instructionText; // [0] the first instruction, [1] the second
    bool isLevelStart = false;

    void start() override;
    void update() override;

private:
    Routine sequence();
    Text* text(std::size_t i) const;
};

} // namespace spin
