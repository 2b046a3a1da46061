#pragma once
// Text that came from a file or the network, made safe to put in a log line:
// control bytes (newlines, terminal escapes) and bytes outside printable ASCII
// are written as \xNN escapes, and long text is cut short, so no input can
// forge a line or blow one up to megabytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace spin {

class LogText {
public:
    // `text` escaped and, past `maxBytes` of input, cut with "... (N bytes)".
    static std::string clean(std::string_view text, std::size_t maxBytes = 80);
};

} // namespace spin
