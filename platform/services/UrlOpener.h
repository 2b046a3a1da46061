#pragma once
// Opens a web or store page in the system's browser. Only http and https
// addresses of printable characters without quotes, spaces or a leading '-'
// are opened, by starting xdg-open directly (no shell sees the address).
// Every address asked for is recorded, opened or not, so that tests can read
// it; tests switch the launch off.
#include <string>
#include <vector>

namespace spin {

class UrlOpener {
public:
    // Opens `url`; false (with one log line) when the address is refused or cannot be opened.
    static bool open(const std::string& url);
    // True when `url` may be handed to the system.
    static bool acceptable(const std::string& url);
    // Addresses asked for since start-up (or the last engine reset).
    static const std::vector<std::string>& requested();
    // Whether open() starts a browser at all (on by default).
    static void setLaunchEnabled(bool on);
};

} // namespace spin
