#include "platform/audio/AlsaMessages.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/core/Log.h"

namespace spin {

namespace {

// The shape of ALSA's error hook; the library is opened at run time (SDL
// does the same), so the game does not link it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetHandler = int (*)(AlsaErrorHandler);

void toLog(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    Log::info(std::string("ALSA: ") + (function ? function : "?") + ": " + text);
}

} // namespace

void routeAlsaMessagesToLog() {
    // Kept open for the process: SDL's own later open of the library shares it.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&toLog);
}

} // namespace spin
