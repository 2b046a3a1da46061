#pragma once
// Progression analytics: start, complete and fail events with a name, kept as
// JSON lines in a file of the data folder. With no file set, events are only
// remembered in memory (tests read them back from there too).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace spin {

enum class ProgressionStatus { Start, Complete, Fail };

struct ProgressionEvent {
    ProgressionStatus status;
    std::string name;
};

class Analytics {
public:
    // Appends events to `path` from now on (one JSON object per line); empty to stop.
    static void setFile(const std::string& path);
    static void progression(ProgressionStatus status, std::string_view name);
    // Events sent since start-up or the last clear, oldest first; once more than
    // twice keptInMemory have gathered, the older ones beyond keptInMemory are dropped.
    static const std::vector<ProgressionEvent>& sent();
    static constexpr std::size_t keptInMemory = 256;
    static void clear();
};

const char* toString(ProgressionStatus s);

} // namespace spin
