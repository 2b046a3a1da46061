/*
 * Keeps one flag for the process, so the first report logs a line and later ones return silently;
 * reported() reads the same flag.
 */
#include "core/ClockFault.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Statics.h"

namespace spin {
namespace {
Static<bool>& seen() {
    static Static<bool> s{false};
    return s;
}
} // namespace

void ClockFault::report(std::string_view what) {
    if (seen()) return;
    seen() = true;
    Log::info("Clock fault: " + std::string(what) + "; no time is counted across it and timing starts again from now");
}

bool ClockFault::reported() {
    return seen();
}

} // namespace spin
