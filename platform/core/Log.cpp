/*
 * Sends each message, under one mutex, to the live captures, then to the log file if one is open,
 * then to stderr. Quiet mode and the terminal level filter only that last step, so captures and
 * the file receive every level.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

#include "platform/core/WallClock.h"

namespace spin {
namespace {
// Built on first use, so a capture created during static initialisation still finds a constructed
// list.
std::vector<LogCapture*>& captures() {
    static std::vector<LogCapture*> list;
    return list;
}
bool quiet = false;
LogLevel terminalLevel = LogLevel::Info;
std::FILE* file = nullptr;
std::mutex lock;
std::string errorNote; // said after each error line in the file

const char* prefixOf(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    }
    return "";
}

void write(LogLevel level, std::string_view text) {
    const std::lock_guard<std::mutex> guard(lock);
    for (LogCapture* capture : captures()) capture->add({level, std::string(text)});
    // The text need not end in a null character, so its length goes to printf as the precision,
    // which must be an int.
    const int n = static_cast<int>(text.size());
    if (file) {
        // The system's reading: a line is stamped with when it was written, whatever source the game's clock has.
        const std::string stamp = WallClock::systemNow().toText();
        // With the note "level 3", an error "no path" is written as "error: no path (level 3)"
        // after the stamp; an empty note adds no brackets.
        const bool noted = level == LogLevel::Error && !errorNote.empty();
        std::fprintf(file, "%s %s%.*s%s%s%s\n", stamp.c_str(), prefixOf(level), n, text.data(), noted ? " (" : "",
                     noted ? errorNote.c_str() : "", noted ? ")" : "");
        // Flushed per line so that the last messages survive a crash of the process.
        std::fflush(file);
    }
    if (quiet || level < terminalLevel) return;
    std::fprintf(stderr, "%s%.*s\n", prefixOf(level), n, text.data());
}
} // namespace

void Log::info(std::string_view text) {
    write(LogLevel::Info, text);
}
void Log::warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
void Log::error(std::string_view text) {
    write(LogLevel::Error, text);
}
void Log::setErrorNote(std::string_view note) {
    const std::lock_guard<std::mutex> guard(lock);
    errorNote = note;
}

void Log::setQuiet(bool q) {
    quiet = q;
}

void Log::setTerminalLevel(LogLevel level) {
    const std::lock_guard<std::mutex> guard(lock);
    terminalLevel = level;
}

bool Log::setFile(const std::string& path, long rotateBytes) {
    namespace fs = std::filesystem;
    std::FILE* opened = nullptr;
    if (!path.empty()) {
        std::error_code ec;
        const auto size = fs::file_size(path, ec);
        // Size is checked only here, so the file may outgrow the limit while open. With
        // rotateBytes 1000, a file of 1000 bytes is appended to and one of 1001 becomes the ".1"
        // file. A missing file sets ec and skips this.
        if (!ec && size > static_cast<std::uintmax_t>(rotateBytes)) fs::rename(path, path + ".1", ec);
        opened = std::fopen(path.c_str(), "a");
        if (!opened)
            std::fprintf(stderr, "warning: the log file %s cannot be written; logging to the terminal only\n",
                         path.c_str());
    }
    const std::lock_guard<std::mutex> guard(lock);
    // Swapped under the lock so no write uses a closed file. The old file is closed even when the
    // new one failed to open, and an empty path just ends file logging and counts as success.
    if (file) std::fclose(file);
    file = opened;
    return path.empty() || opened;
}

LogCapture::LogCapture() {
    captures().push_back(this);
}
LogCapture::~LogCapture() {
    auto& list = captures();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int LogCapture::count(std::string_view fragment) const {
    return static_cast<int>(std::count_if(
        lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; }));
}

int LogCapture::errorCount() const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [](const LogLine& l) { return l.level == LogLevel::Error; }));
}

} // namespace spin
