// The run file's coding: a run comes back exactly, stays small, and every kind
// of damaged or hostile file is refused with its own one-line reason.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "replay/RunFile.h"

using namespace spin;

namespace {

// Fills every part with values that would show a loss: a negative number, a negative clock offset,
// a 64-bit hash, and as many check bytes as frames. The tests below also damage this run's bytes
// to make their bad files.
RunFile sampleRun() {
    RunFile f;
    f.gameVersion = "9.8.7";
    f.level = 4;
    f.levelHash = 0x0123456789ABCDEFull;
    f.seed = 0xDEADBEEF;
    f.wallUtc = 1798761598; // 2026-12-31 23:59:58 UTC
    f.wallOffset = -5 * 3600;
    f.realTime = 12.5;
    f.gameTime = 11.25;
    f.fixedTime = 11.24;
    f.frameCount = 750;
    f.smoothDeltaTime = 1.0f / 60;
    f.timeScale = 1;
    // One value of each type. Each uses only its own slot (number, real or text), and the other
    // slots stay zero or empty.
    f.stored = {{"anInt", RunStored::Type::Int, -3, 0, ""},
                {"aFloat", RunStored::Type::Float, 0, 3.5, ""},
                {"aText", RunStored::Type::Text, 0, 0, "1,1,0"}};
    // Long stretches of the same input, some steering, measured frame times.
    for (int i = 0; i < 3600; ++i) {
        FrameInput in;
        // The first 1800 frames carry the fixed code; the rest cycle through 166, 167 and 168, so
        // neighbouring measured times differ.
        in.dt = i < 1800 ? fixedFrameCode : 166 + static_cast<std::uint32_t>(i % 3);
        // Steering changes every 90 frames in a cycle of four blocks: 0, 36, 0, -12.5. Frame 100
        // is in block 1 and steers 36; frame 300 is in block 3 and steers -12.5.
        in.steer = (i / 90) % 4 == 1 ? 36.0f : (i / 90) % 4 == 3 ? -12.5f : 0.0f;
        in.flags = i == 2000 ? PauseAsked : 0;
        f.frames.push_back(in);
        // The cast keeps the low byte, so frame 7 gives 259 - 256 = 3. Neighbouring checks always
        // differ and cannot be stored as repeats.
        f.checks.push_back(static_cast<std::uint8_t>(i * 37));
    }
    f.taps = {{61, "Interface#0/0/8:PlayButton"}, {3590, "Interface#0/1/3/0/9:LcCollectButton"}};
    f.runLine = "run: level=4 result=complete score=1 money=2 distance=3 frames=3600 hash=00000000000000ff";
    return f;
}

std::string bytesOf(const RunFile& f) {
    const std::vector<std::uint8_t> b = f.write();
    return std::string(b.begin(), b.end());
}

// Writes the header's length and checksum for a changed payload.
std::string resealed(std::string bytes) {
    // The header takes 14 bytes: the version at 4, the payload length at 6 to 9 and its checksum
    // at 10 to 13. Shorter input would make this subtraction wrap.
    const std::uint32_t length = static_cast<std::uint32_t>(bytes.size() - 14);
    const std::uint32_t sum = crc32(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 14, length);
    // Low byte first: a length of 0x0102 is written as 02 01 00 00.
    for (int i = 0; i < 4; ++i) bytes[6 + i] = static_cast<char>(length >> (8 * i));
    for (int i = 0; i < 4; ++i) bytes[10 + i] = static_cast<char>(sum >> (8 * i));
    return bytes;
}

} // namespace

TEST(RunFile, ARunComesBackExactly) {
    const RunFile f = sampleRun();
    const std::string bytes = bytesOf(f);
    RunFile back;
    std::string error;
    ASSERT_TRUE(RunFile::read(bytes, back, error)) << error;
    EXPECT_EQ(back.gameVersion, f.gameVersion);
    EXPECT_EQ(back.level, f.level);
    EXPECT_EQ(back.levelHash, f.levelHash);
    EXPECT_EQ(back.seed, f.seed);
    EXPECT_EQ(back.wallUtc, f.wallUtc);
    EXPECT_EQ(back.wallOffset, f.wallOffset);
    EXPECT_EQ(back.realTime, f.realTime);
    EXPECT_EQ(back.gameTime, f.gameTime);
    EXPECT_EQ(back.fixedTime, f.fixedTime);
    EXPECT_EQ(back.frameCount, f.frameCount);
    EXPECT_EQ(back.smoothDeltaTime, f.smoothDeltaTime);
    // ASSERT stops the test here on a mismatch, before the lines below index past the end.
    ASSERT_EQ(back.stored.size(), f.stored.size());
    EXPECT_EQ(back.stored[0].number, -3);
    EXPECT_EQ(back.stored[1].real, 3.5);
    EXPECT_EQ(back.stored[2].text, "1,1,0");
    EXPECT_TRUE(back.frames == f.frames);
    EXPECT_EQ(back.checks, f.checks);
    ASSERT_EQ(back.taps.size(), 2u);
    EXPECT_EQ(back.taps[1].frame, 3590u);
    EXPECT_EQ(back.taps[1].button, f.taps[1].button);
    EXPECT_EQ(back.runLine, f.runLine);
    // A minute of play: the check bytes (one a frame), two bytes a measured frame
    // time, and a few hundred more.
    EXPECT_LT(bytes.size(), f.frames.size() + 2 * 1800 + 600) << bytes.size();
}

TEST(RunFile, MeasuredFrameTimesKeepTenthsOfAMillisecond) {
    EXPECT_EQ(frameCode(1.0f / 60.0f), fixedFrameCode);
    EXPECT_EQ(frameSeconds(fixedFrameCode), 1.0f / 60.0f);
    for (const float dt : {0.0166712f, 0.0334f, 0.001f, 0.25f}) {
        const float kept = frameSeconds(frameCode(dt));
        // Half a step of 0.1 ms. 0.0166712 s must become 167 steps, off by 0.0000288; cutting down
        // to 166 would be off by 0.0000712 and fail.
        EXPECT_NEAR(kept, dt, 0.5e-4f);
        EXPECT_EQ(frameSeconds(frameCode(kept)), kept) << "a kept time codes to itself";
    }
}

TEST(RunFile, DamagedAndHostileFilesGiveOneClearReason) {
    const std::string good = bytesOf(sampleRun());
    std::string flipped = good;
    // The check bytes alone put the middle well past the header, so the flipped bit lies in the
    // payload and the stored checksum no longer fits.
    flipped[good.size() / 2] ^= 0x20;
    std::string newer = good;
    // The checksum covers only the payload, so the version byte can change without resealing.
    newer[4] = 2;
    // 1e9 frames claimed, with a valid checksum: the frame count sits after the stored values.
    RunFile hostile = sampleRun();
    // With all three lists empty their counts are single zero bytes, a pattern the search below
    // can find.
    hostile.frames.clear();
    hostile.checks.clear();
    hostile.taps.clear();
    std::string huge = bytesOf(hostile);
    {
        // The empty run ends: frame count 0, record count 0, tap count 0, run line.
        const std::string tail = std::string(1, '\0') + std::string(1, '\0') + std::string(1, '\0');
        // Searching from the end avoids zero bytes in earlier fields. The run line has 89
        // characters, under 128, so its length is one byte.
        const auto at = huge.rfind(tail + static_cast<char>(hostile.runLine.size()));
        ASSERT_NE(at, std::string::npos);
        // Seven bits a byte, lowest first. One byte becomes five, so the payload grows by 4 and
        // both header values need writing again.
        huge.replace(at, 1, "\x80\x94\xEB\xDC\x03"); // 1000000000 as a varint
        huge = resealed(huge);
    }
    // The payload's first byte, a text's length, gives way to four varint bytes with all 28 value
    // bits set: 268435455.
    std::string longText = good.substr(0, 14) + std::string("\xFF\xFF\xFF\x7F", 4) + good.substr(14 + 1);
    longText = resealed(longText);

    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "not a run file"},
        {"another kind of file", "PK\x03\x04 some zip file of some length", "not a run file"},
        {"truncated", good.substr(0, good.size() - 100), "truncated"},
        {"only the header", good.substr(0, 14), "truncated"},
        {"wrong checksum", flipped, "checksum does not match"},
        {"newer format version", newer, "format version is 2"},
        {"1e9 frames claimed", huge, "claims 1000000000 frames"},
        {"a text of 268 MB claimed", longText, "more than a run file allows"},
        {"bytes after its end", resealed(good + "xyz"), "bytes after its end"},
    };
    // EXPECT rather than ASSERT lets every row run, and c.what tells which one failed.
    for (const auto& c : cases) {
        RunFile out;
        std::string error;
        EXPECT_FALSE(RunFile::read(c.bytes, out, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
        // A refused file must leave no frames behind in the output, whichever part was at fault.
        EXPECT_TRUE(out.frames.empty()) << c.what;
    }
}
