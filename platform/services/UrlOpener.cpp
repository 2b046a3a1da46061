#include "platform/services/UrlOpener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Statics.h"

namespace spin {
namespace {

// The store pages the rate button (and anything else) may open.
constexpr std::array<std::string_view, 3> storeHosts = {"play.google.com", "apps.apple.com", "itunes.apple.com"};

std::string& program() {
    static std::string p = "xdg-open";
    return p;
}

Static<bool> launchEnabled{true};
Static<std::vector<std::string>> asked;

std::vector<pid_t>& children() {
    static std::vector<pid_t> c;
    return c;
}

// Whether `prog` names a program that exec can start: a path to an
// executable file, or a name found in one of PATH's folders. Checked before
// fork, since a child that fails to exec can only exit, unseen.
bool canStart(const std::string& prog) {
    if (prog.empty()) return false;
    if (prog.find('/') != std::string::npos) return access(prog.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const std::size_t colon = rest.find(':');
        std::string dir(rest.substr(0, colon));
        if (dir.empty()) dir = ".";
        if (access((dir + "/" + prog).c_str(), X_OK) == 0) return true;
        if (colon == std::string_view::npos) return false;
        rest = rest.substr(colon + 1);
    }
}

// Reaps openers that have finished, without waiting for the others.
void reapFinished() {
    std::erase_if(children(), [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

// Characters of a path, query or fragment that no shell, terminal or opener
// script gives a meaning to when they arrive as one argument. No '%': store
// pages need no escapes, and none can then decode into something else.
bool plainChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    constexpr std::string_view extra = "-._~/?=&+:,#";
    return extra.find(c) != std::string_view::npos;
}

} // namespace

bool UrlOpener::allowed(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() > maxLength || url.substr(0, scheme.size()) != scheme) return false;
    if (!std::all_of(url.begin(), url.end(), plainChar)) return false;
    const std::string_view rest = url.substr(scheme.size());
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (std::find(storeHosts.begin(), storeHosts.end(), host) == storeHosts.end()) return false;
    return true;
}

bool UrlOpener::open(std::string_view url) {
    std::vector<std::string>& list = asked.get();
    if (list.size() >= 64) list.erase(list.begin());
    list.emplace_back(url.substr(0, maxLength));
    if (!allowed(url)) {
        Log::error("Not opening an address that is not a plain https store page (" + std::to_string(url.size()) +
                   " bytes)");
        return false;
    }
    if (!launchEnabled) return true;
    reapFinished();
    // Everything the child needs is made before fork: after it only exec and _exit run.
    const std::string prog = program();
    if (!canStart(prog)) {
        Log::error("Cannot open the page: no program " + prog + " to open it");
        return false;
    }
    const std::string arg(url);
    std::array<char*, 3> argv = {const_cast<char*>(prog.c_str()), const_cast<char*>(arg.c_str()), nullptr};
    const pid_t pid = fork();
    if (pid < 0) {
        Log::error("Cannot start " + prog + ": fork failed");
        return false;
    }
    if (pid == 0) {
        const int devNull = ::open("/dev/null", O_RDWR);
        if (devNull >= 0) dup2(devNull, STDIN_FILENO);
        closefrom(STDERR_FILENO + 1);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    children().push_back(pid);
    return true;
}

void UrlOpener::setProgram(std::string p) {
    program() = std::move(p);
}
void UrlOpener::setLaunchEnabled(bool on) {
    launchEnabled = on;
}
const std::vector<std::string>& UrlOpener::requested() {
    return asked.get();
}

void UrlOpener::waitForOpeners() {
    for (pid_t pid : children())
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
    children().clear();
}

} // namespace spin
