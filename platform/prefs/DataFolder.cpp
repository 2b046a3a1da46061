#include "platform/prefs/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Statics.h"

namespace spin {
namespace fs = std::filesystem;

namespace {
Static<std::string> current;

bool usable(const char* dir) { return dir && *dir && fs::path(dir).is_absolute(); }

// Absolute, without a trailing separator, so that joined names read cleanly.
std::string tidy(const fs::path& p) {
    std::error_code ec;
    fs::path full = fs::absolute(p, ec);
    if (ec) full = p;
    full = full.lexically_normal();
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
    fs::create_directories(dir, ec);
    if (!ec && !fs::is_directory(dir, ec)) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
        Log::error("data folder: cannot create " + dir + " (" + ec.message() + "); saved data stays in memory");
        return {};
    }
    current = dir;
    return dir;
}

const std::string& DataFolder::path() { return current.get(); }

} // namespace spin
