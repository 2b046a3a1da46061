#pragma once
// Remembers when the application last quit and, once per process, how many
// whole minutes the player was away since. It lives for the whole process:
// a copy built by a later scene destroys itself.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace spin {

class OffTimeCalculator : public Component {
public:
    // The living copy.
    static inline Ref<OffTimeCalculator> instance;

    // 1: the clock moved on since the stored quit time; 0: none stored (or the
    // same instant); -1: the clock reads earlier than the quit time.
    int isTimeCorrect = 0;
    // Whole minutes between the stored quit time and the start; cleared once paid.
    int offlineMinutes = 0;

    // The most minutes counted, so that twice the earnings still fit an int.
    static constexpr int maxOfflineMinutes = 2147483647 / 20;

    void awake() override;
    // Stores the quit time and logs "Off time : " with it.
    void onApplicationQuit() override;
};

} // namespace spin
