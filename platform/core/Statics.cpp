/*
 * Collects reset functions in one shared list and runs them in registration order.
 */
#include "platform/core/Statics.h"

#include <vector>

namespace spin {
namespace {
std::vector<std::function<void()>>& resets() {
    // Built on first use, so static objects in other files can register during start-up.
    static std::vector<std::function<void()>> list;
    return list;
}
} // namespace

void Statics::registerReset(std::function<void()> reset) {
    resets().push_back(std::move(reset));
}

void Statics::resetAll() {
    for (auto& reset : resets()) reset();
}

} // namespace spin
