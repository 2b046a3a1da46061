#pragma once
// Opens a web address in the desktop's browser or store application. Only
// https pages of the app stores are let through, and only in a plain form
// (printable ASCII from a small set, no quotes, spaces, shell characters or
// leading '-'); the opener program is started with fork/exec and gets the
// address as its single argument, so no shell ever reads it.
#include <string>
#include <string_view>
#include <vector>

namespace spin {

class UrlOpener {
public:
    // Starts the opener for `url` when it passes allowed(); false (one log
    // line) otherwise, and when the opener program cannot be found.
    static bool open(std::string_view url);
    // True for an https address on one of the store hosts, in the plain form above.
    static bool allowed(std::string_view url);

    // The program started (default "xdg-open", found on PATH); tests put a recorder here.
    static void setProgram(std::string program);
    // Off: allowed addresses are recorded but nothing is started (tests). Resets to on.
    static void setLaunchEnabled(bool on);
    // The last addresses asked for (the newest 64), opened or not; cleared by an engine reset.
    static const std::vector<std::string>& requested();
    // Waits for every opener started so far to exit (tests; the game never waits).
    static void waitForOpeners();

    static constexpr std::size_t maxLength = 2048;
};

} // namespace spin
