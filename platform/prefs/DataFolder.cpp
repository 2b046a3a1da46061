/*
 * Picks, creates and locks the folder that saved data goes into. open() runs choose() on the
 * environment, makes the folder and records it for path() only once it exists, so path() is empty
 * after a failed open(). claim() works apart from that, on whatever folder it is given.
 */
#include "platform/prefs/DataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/core/Statics.h"

namespace spin {
namespace fs = std::filesystem;

namespace {
Static<std::string> current;

// The claimed folder and its lock file; kept for the life of the process (not
// reset with the engine: the claim is the process's, not a scene's).
struct Claim {
    std::string dir;
    int fd = -1;
    ~Claim() {
        // Closing the descriptor also drops the flock.
        if (fd >= 0) ::close(fd);
    }
};
Claim& claimed() {
    static Claim c;
    return c;
}

bool usable(const char* dir) {
    return dir && *dir && fs::path(dir).is_absolute();
}

// Absolute, without a trailing separator, so that joined names read cleanly.
std::string tidy(const fs::path& p) {
    std::error_code ec;
    fs::path full = fs::absolute(p, ec);
    if (ec) full = p;
    full = full.lexically_normal();
    // A trailing slash leaves an empty file name: "/data/saves/" becomes "/data/saves", while "/"
    // stays whole. parentMissing() relies on this, since the parent of the first form would be the
    // folder itself.
    if (!full.has_filename() && full.has_parent_path() && full != full.root_path()) full = full.parent_path();
    return full.string();
}
} // namespace

std::string DataFolder::choose(const std::string& option, const char* xdgDataHome, const char* home) {
    if (!option.empty()) return tidy(option);
    if (usable(xdgDataHome)) return tidy(fs::path(xdgDataHome) / gameName);
    if (usable(home)) return tidy(fs::path(home) / ".local" / "share" / gameName);
    return {};
}

std::string DataFolder::open(const std::string& option) {
    current = std::string();
    std::string dir = choose(option, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (dir.empty()) {
        Log::error("data folder: neither --data-dir, XDG_DATA_HOME nor HOME gives one; saved data stays in memory");
        return {};
    }
    std::error_code ec;
    const char* home = std::getenv("HOME");
    // HOME matters only when the folder was derived from it; create_directories below would
    // otherwise make the missing home too.
    if (option.empty() && !usable(std::getenv("XDG_DATA_HOME")) && home && !fs::is_directory(home, ec)) {
        Log::error("data folder: HOME (" + std::string(home) + ") does not exist; saved data stays in memory");
        return {};
    }
    if (parentMissing(option)) {
        Log::error("data folder: cannot make " + dir + ": its parent folder " + fs::path(dir).parent_path().string() +
                   " does not exist (--data-dir makes only the last folder)");
        return {};
    }
    if (option.empty())
        fs::create_directories(dir, ec);
    else if (!fs::is_directory(dir, ec))
        fs::create_directory(dir, ec);
    // What is there now decides, so a plain file at this path fails even if the calls above set no
    // error.
    if (!ec && !fs::is_directory(dir, ec)) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
        Log::error("data folder: cannot create " + dir + " (" + ec.message() + "); saved data stays in memory");
        return {};
    }
    current = dir;
    return dir;
}

bool DataFolder::parentMissing(const std::string& option) {
    if (option.empty()) return false;
    std::error_code ec;
    const fs::path parent = fs::path(tidy(option)).parent_path();
    return !parent.empty() && !fs::exists(parent, ec);
}

const std::string& DataFolder::path() {
    return current.get();
}

bool DataFolder::claim(const std::string& dir) {
    Claim& c = claimed();
    // A second open of the same file would conflict with this process's own flock and read as held
    // by another.
    if (c.fd >= 0 && c.dir == dir) return true;
    const std::string file = (fs::path(dir) / lockName).string();
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read before close(), which may overwrite errno. Failures other than a held lock count as
        // success.
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return !held;
    }
    // The old lock goes only once the new one is held, so a refused claim keeps the earlier
    // folder.
    if (c.fd >= 0) ::close(c.fd);
    c.fd = fd;
    c.dir = dir;
    return true;
}

} // namespace spin
