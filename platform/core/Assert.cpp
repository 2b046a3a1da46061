/*
 * Reports a misuse on stderr, flushes so the message survives, then aborts without returning.
 */
#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace spin {

void engineMisuse(const char* what, const char* file, int line) {
    std::fprintf(stderr, "engine misuse: %s (%s:%d)\n", what, file, line);
    std::fflush(stderr);
    std::abort();
}

} // namespace spin
