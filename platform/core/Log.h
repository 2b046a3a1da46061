#pragma once
// Plain text log lines: to stderr, and to a log file once the game names one.
// The game binary keeps normal lines off the terminal (only warnings and
// errors show) unless asked to be verbose; the file gets every line. Tests
// read what was written through a capture instead of scraping the output.
// Any thread may log.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace spin {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    // Writes one normal line.
    static void info(std::string_view text);
    // Writes one line about something a player may want to know went wrong.
    static void warning(std::string_view text);
    // Writes one error line.
    static void error(std::string_view text);
    // Also appends every line, with its time, to `path`; a file already past
    // `rotateBytes` is first moved to `path` + ".1" (replacing an older one).
    // Empty closes the file. False (with a line on stderr) when it cannot be opened.
    static bool setFile(const std::string& path, long rotateBytes = 1 << 20);
    // Lines below `level` stay off the terminal; the file and captures get them all.
    static void setTerminalLevel(LogLevel level);
    // A note the log file adds to each error line from now on, in brackets ("" for none).
    static void setErrorNote(std::string_view note);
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
