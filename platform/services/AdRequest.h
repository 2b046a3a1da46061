#pragma once
// What an ad load asks for: a plain request (no targeting, no keywords), the
// banner size and the banner's place on the screen.

namespace spin {

struct AdRequest {};

// The service's full-width banner is the only size the game uses.
enum class AdSize { SmartBanner };

enum class AdPosition { Bottom, BottomLeft, BottomRight, Top, TopLeft, TopRight };

} // namespace spin
