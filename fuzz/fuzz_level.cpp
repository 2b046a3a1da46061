// libFuzzer target: the level file parser with the game's real piece catalog.
// Any input must give a layout or one error line, never a crash, a hang or
// an exception; an error line must stay one short line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/prefabs/TrackPieces.h"
#include "content/scenes/LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = (spin::registerTrackPieces(), true);
    (void)registered;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto layout = spin::parseLevel(text, "fuzz.json", error);
    if (!layout && (error.empty() || error.find('\n') != std::string::npos || error.size() > 1000)) std::abort();
    return 0;
}
