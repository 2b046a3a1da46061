#pragma once
// Plain text log lines to stderr. Tests read what was written through a
// capture instead of scraping the process's output.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace spin {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    // Writes one normal line.
    static void info(std::string_view text);
    // Writes one error line.
    static void error(std::string_view text);
    // Silences stderr output (tests that expect errors); the capture still fills.
    static void setQuiet(bool quiet);
};

// Collects every line written while it lives; nests, innermost and outer all see the lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    // Number of lines whose text contains `fragment`.
    int count(std::string_view fragment) const;
    bool contains(std::string_view fragment) const { return count(fragment) > 0; }
    int errorCount() const;
    void clear() { lines_.clear(); }

    // Used by Log to deliver a line.
    void add(LogLine line) { lines_.push_back(std::move(line)); }

private:
    std::vector<LogLine> lines_;
};

} // namespace spin
