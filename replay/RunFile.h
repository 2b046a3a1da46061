#pragma once
// A recorded run: what it needs to be played again exactly (the game's version,
// the level file's content hash, the seed of the random generator, the clocks,
// the stored values and the wall clock it started with) and, frame by frame, the
// frame time, the input the run read and one check byte of the game's state.
//
// On disk (little-endian): the magic "SRUN", a 16-bit format version, the
// payload's length and its CRC-32, then the payload. Frames are run-length
// coded (a record holds for up to 31 frames in its first byte, or more, and
// carries only what changed), the frame time as a zigzag delta; a level is a
// few KB, most of it check bytes.
// read() takes any bytes at all: a damaged or hostile file gives one clear
// error and never more memory than its own size suggests.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace spin {

// Frame time code: 0 is the fixed frame time of headless runs (1/60 s exactly),
// anything else tenths of a millisecond (a measured frame time is kept to them
// before the game steps by it, so that the file holds it exactly).
inline constexpr std::uint32_t fixedFrameCode = 0;
float frameSeconds(std::uint32_t code);
std::uint32_t frameCode(float seconds);

// What the run read of the input in one frame.
struct FrameInput {
    std::uint32_t dt = fixedFrameCode;
    float steer = 0;        // the steering value the movement controller read
    std::uint8_t flags = 0; // RunInputFlag bits
    bool operator==(const FrameInput&) const = default;
};

enum RunInputFlag : std::uint8_t {
    PointerDown = 1, // a pointer went down (throwing props read it)
    PauseAsked = 2,  // the pause key or button of the keyboard and pads
    SpaceDown = 4,   // the space bar went down (the hammer test switch)
    Unfocused = 8,   // the window had lost the focus
};

// A button pressed during the run: its place in the scene and the frame.
struct RunTap {
    std::uint32_t frame = 0;
    std::string button; // child indices from the scene root, then the name: "3/0/7:PauseButton"
};

// One stored value as the run found it.
struct RunStored {
    enum class Type : std::uint8_t { Int = 0, Float = 1, Text = 2 };
    std::string key;
    Type type = Type::Int;
    std::int64_t number = 0;
    double real = 0;
    std::string text;
};

struct RunFile {
    static constexpr std::uint16_t formatVersion = 1;
    static constexpr std::uint32_t maxFrames = 1u << 20; // about 4.8 hours at 60 frames a second
    static constexpr std::uint32_t maxStored = 1024;
    static constexpr std::uint32_t maxTaps = 1u << 16;
    static constexpr std::uint32_t maxText = 4096;

    std::string gameVersion;
    int level = 0;               // the level scene: "Level" + level
    std::uint64_t levelHash = 0; // of the level file's bytes
    std::uint32_t seed = 0;
    std::int64_t wallUtc = 0; // the wall clock at the start: UTC seconds
    int wallOffset = 0;       // and the local zone's offset from UTC, in seconds
    double realTime = 0, gameTime = 0, fixedTime = 0;
    std::int64_t frameCount = 0;
    float smoothDeltaTime = 0, timeScale = 1;
    std::vector<RunStored> stored;
    std::vector<FrameInput> frames;
    std::vector<RunTap> taps;
    std::vector<std::uint8_t> checks; // one per frame
    std::string runLine;              // the run: line it ended with

    std::vector<std::uint8_t> write() const;
    // The run in `bytes`, or false with the reason in `error` (one line).
    static bool read(std::string_view bytes, RunFile& out, std::string& error);
};

std::uint32_t crc32(const std::uint8_t* data, std::size_t size);
std::uint64_t contentHash(std::string_view bytes);

} // namespace spin
