#pragma once
// A helper of the promotion test scene: a button that goes back to the first
// scene of the build and counts how often it was pressed.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Statics.h"

namespace spin {

class ChangeScene : public Component {
public:
    std::vector<std::string> sceneNamesArray{"AppPromoScene", "New Scene", "New Scene 1"};
    static inline Static<int> sceneNumber{5};

    // Loads build index 0 and counts the press.
    void nextScene();
};

} // namespace spin
