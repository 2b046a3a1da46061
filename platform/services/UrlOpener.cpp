#include "platform/services/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>


#include "platform/core/Log.h"
#include "platform/core/Statics.h"

extern char** environ;

namespace spin {
namespace {
Static<std::vector<std::string>> asked{};
Static<bool> launching{true};
std::vector<pid_t> childList;
std::vector<pid_t>* children = &childList;
} // namespace

bool UrlOpener::acceptable(const std::string& url) {
    if (url.empty() || url.size() > 2048 || url[0] == '-') return false;
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return false;
    for (char c : url)
        if (c <= 0x20 || c >= 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\') return false;
    return true;
}

bool UrlOpener::open(const std::string& url) {
    asked->push_back(url);
    if (!acceptable(url)) {
        Log::info("Not opening a page whose address is not a plain http or https address");
        return false;
    }
    if (!launching) return true;
    // Earlier browsers started here are reaped without waiting for them.
    for (auto it = children->begin(); it != children->end();)
        it = waitpid(*it, nullptr, WNOHANG) != 0 ? children->erase(it) : it + 1;
    char program[] = "xdg-open";
    std::string arg = url;
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        Log::info("Could not start xdg-open to show " + url);
        return false;
    }
    children->push_back(pid);
    return true;
}

const std::vector<std::string>& UrlOpener::requested() { return asked; }
void UrlOpener::setLaunchEnabled(bool on) { launching = on; }

} // namespace spin
