#pragma once
// The shared score of a scene that shows one, with "+n" and reward labels.
#include <cstdint>
#include <string>

#include "core/StoredKeys.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"

namespace spin {

class Text;

class Monitor : public Component {
public:
    Prefab scoreLabelTemplate; // "+n" label
    Ref<Text> rewardLabel;

    static inline Static<std::int32_t> score{0};
    static inline Static<std::int32_t> bestScore{0}; // read from keys::monitorBestScore, never stored
    static inline Ref<Monitor> agent;                // the last Monitor created

    void awake() override;
    void onDestroy() override;

    void addScore(std::int32_t s);
    void popUpScoreLabel(std::int32_t score);
    void popUpRewardLabel(const std::string& str);
};

} // namespace spin
