#pragma once
// Sign-in and achievements of the games service. Only the progress report
// the result screens make is here; sign-in is completed by its own feature later.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"

namespace spin {

class Achievement : public Component {
public:
    static inline Ref<Achievement> instance;
    static inline Static<bool> IsAuthenticated{false};

    std::vector<std::string> acheivementsID; // achievement identifiers in the games service

    void awake() override { instance = this; }

    // Reports `progress` percent for `id`; not signed in, it logs
    // "Failed: User not authenticated!" and stops.
    void ReportProgress(const std::string& id, std::int64_t progress);
};

} // namespace spin
