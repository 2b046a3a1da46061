#include "platform/core/BackgroundThread.h"

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

namespace spin {

void markBackgroundThread() {
#if defined(__linux__)
    sched_param param{};
    param.sched_priority = 0;
    // Refused only by an odd kernel: the thread then stays as it was.
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
#endif
}

} // namespace spin
