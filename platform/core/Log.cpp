#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace spin {
namespace {
std::vector<LogCapture*>& captures() {
    static std::vector<LogCapture*> list;
    return list;
}
bool quiet = false;

void write(LogLevel level, std::string_view text) {
    for (LogCapture* capture : captures()) capture->add({level, std::string(text)});
    if (quiet) return;
    const char* prefix = level == LogLevel::Error ? "error: " : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}
} // namespace

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }
void Log::setQuiet(bool q) { quiet = q; }

LogCapture::LogCapture() { captures().push_back(this); }
LogCapture::~LogCapture() {
    auto& list = captures();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

int LogCapture::count(std::string_view fragment) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}

int LogCapture::errorCount() const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [](const LogLine& l) { return l.level == LogLevel::Error; }));
}

} // namespace spin
