/*
 * Feeds PictureDecoder good files from PictureMaker and files bent by hand, and checks pixels,
 * refusals, log lines and memory. The helpers either build a PNG chunk by chunk or overwrite the
 * size fields of a finished GIF or JPEG, so a small file can declare a huge picture. Memory is
 * measured in a forked child, which keeps one case's heap out of the next one's figure. The last
 * test moves the limits themselves and probes both sides of each edge.
 */
#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/image/PictureDecoder.h"
#include "tools/promo/PictureMaker.h"

using namespace spin;
using spin::tools::PictureMaker;
using spin::tools::Rgba;

namespace {

// --- Hand-made PNG files ------------------------------------------------------

std::string be32(std::uint32_t v) {
    // PNG numbers are big-endian: 40000 is 0x9C40 and comes out as 00 00 9C 40.
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string chunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    // The checksum covers the type and the data but not the length, so it is taken over body
    // before the length is put in front.
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
    return be32(static_cast<std::uint32_t>(data.size())) + body + be32(crc);
}

std::string deflated(const std::string& raw) {
    // size goes in as the room available and comes back as the bytes written, so the buffer starts
    // at the worst case and is cut down afterwards. Level 9 squeezes a run of equal bytes about a
    // thousandfold: 64 MB becomes some 64 KB.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 9);
    out.resize(size);
    return out;
}

// A grey 8-bit PNG of w x h whose IDAT inflates to `rawBytes` zeros, with `extra` chunks before it.
std::string greyPng(std::uint32_t w, std::uint32_t h, std::size_t rawBytes, const std::string& extra = "") {
    // The bytes after the sizes are bit depth 8, colour type 0 for grey, and zeros for
    // compression, filter and interlace. The explicit length 5 is needed because a plain C string
    // would end at the first zero. A complete picture needs h * (w + 1) raw bytes, one filter byte
    // a row: 8 x 8 takes 8 * 9 = 72.
    const std::string ihdr = be32(w) + be32(h) + std::string("\x08\x00\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + extra +
           chunk("IDAT", deflated(std::string(rawBytes, '\0'))) + chunk("IEND", "");
}

std::string withGifScreen(std::string gif, int w, int h) {
    // The screen size follows the six signature bytes, low byte first: 40000 is written as 40 9C.
    // The string came in by value, so the caller's GIF stays as it was.
    gif[6] = static_cast<char>(w & 0xff);
    gif[7] = static_cast<char>(w >> 8);
    gif[8] = static_cast<char>(h & 0xff);
    gif[9] = static_cast<char>(h >> 8);
    return gif;
}

std::string withJpegSize(std::string jpeg, int w, int h) {
    // FF C0 opens the baseline frame header. Two length bytes and one precision byte follow the
    // marker, which puts the height at +5 and the width at +7, high byte first. Without the marker
    // nothing is patched and the result is empty.
    const std::size_t sof = jpeg.find("\xFF\xC0");
    if (sof == std::string::npos) return {};
    jpeg[sof + 5] = static_cast<char>(h >> 8);
    jpeg[sof + 6] = static_cast<char>(h & 0xff);
    jpeg[sof + 7] = static_cast<char>(w >> 8);
    jpeg[sof + 8] = static_cast<char>(w & 0xff);
    return jpeg;
}

std::string half(const std::string& s) {
    return s.substr(0, s.size() / 2);
}

// --- Peak memory ------------------------------------------------------------------

long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    // stol skips the blanks after the field name and stops at the unit, so a line ending in "5120
    // kB" gives 5120.
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size() + 1));
    return -1;
}

// Growth of the resident set's high-water mark while `work` runs, in a child
// process whose free heap has been handed back first (so reused memory counts).
long peakGrowthKb(const std::function<void()>& work) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        malloc_trim(0);
        // Writing 5 brings VmHWM back down to the present resident size; otherwise the pages just
        // trimmed would still be in the mark. The temporary stream is closed, and so flushed,
        // before the next line reads.
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = statusKb("VmRSS:");
        work();
        const long grown = statusKb("VmHWM:") - before;
        (void)!write(fds[1], &grown, sizeof grown);
        // _exit skips the exit handlers and the flushing of stdio buffers copied from the parent,
        // so the test program does not end a second time in the child.
        _exit(0);
    }
    // The parent must give up its own write end: if the child dies before writing, read then
    // returns 0 and the result is -1, where it would otherwise wait for ever.
    close(fds[1]);
    long grown = -1;
    if (read(fds[0], &grown, sizeof grown) != sizeof grown) grown = -1;
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return grown;
}

} // namespace

TEST(PictureDecoder, DecodesEachFormatToRgba) {
    std::vector<Rgba> px(6 * 4);
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = {static_cast<std::uint8_t>(i * 10), 20, 30, 255};
    const Picture png = PictureDecoder::decode(PictureMaker::png(6, 4, px));
    ASSERT_EQ(png.frames.size(), 1u);
    EXPECT_EQ(png.width, 6);
    EXPECT_EQ(png.height, 4);
    // Pixel 13 is column 1 of row 2 (2 * 6 + 1), and its red is 13 * 10 = 130. Swapped axes or a
    // wrong row length would show here.
    EXPECT_EQ(png.frames[0].rgba[4 * 13], 130);
    EXPECT_EQ(png.frames[0].rgba[4 * 13 + 3], 255);

    const Picture jpeg = PictureDecoder::decode(PictureMaker::jpeg(32, 16, {200, 40, 40, 255}));
    ASSERT_EQ(jpeg.frames.size(), 1u);
    EXPECT_EQ(jpeg.width, 32);
    // JPEG is lossy, so its colours are compared with a margin.
    EXPECT_NEAR(jpeg.frames[0].rgba[0], 200, 6);
    EXPECT_NEAR(jpeg.frames[0].rgba[1], 40, 6);
    EXPECT_EQ(jpeg.frames[0].rgba[3], 255);
    EXPECT_FALSE(PictureDecoder::decode(PictureMaker::jpeg(32, 16, {0, 0, 255, 255}, true)).empty());

    const Picture gif = PictureDecoder::decode(PictureMaker::gif(5, 3, 4, 25));
    ASSERT_EQ(gif.frames.size(), 4u);
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(gif.frames[f].rgba[0], PictureMaker::gifColour(f).r) << f;
        EXPECT_EQ(gif.frames[f].rgba[2], PictureMaker::gifColour(f).b) << f;
        EXPECT_FLOAT_EQ(gif.frames[f].delaySeconds, 0.25f);
    }
}

TEST(PictureDecoder, HostileFilesAreRefusedWithOneLine) {
    const std::string gif = PictureMaker::gif(8, 8, 2);
    const std::string png = PictureMaker::png(16, 16, Rgba{1, 2, 3, 255});
    const std::string jpeg = PictureMaker::jpeg(64, 64, Rgba{9, 9, 9, 255});
    // The 9 bytes are the 7-letter keyword, its closing zero and the compression method 0.
    const std::string zTxtBomb = chunk("zTXt", std::string("Comment\0\0", 9) + deflated(std::string(64 << 20, 'a')));
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"truncated PNG", half(png), ""},
        {"truncated JPEG", half(jpeg), ""},
        {"truncated GIF", half(gif), ""},
        {"wrong magic", "<html>not a picture</html>", "not a PNG, JPEG or GIF"},
        {"empty", "", "not a PNG, JPEG or GIF"},
        {"PNG 40000 x 40000", greyPng(40000, 40000, 1 << 16), ""},
        {"GIF 40000 x 40000", withGifScreen(gif, 40000, 40000), "40000 x 40000"},
        {"JPEG 40000 x 40000", withJpegSize(jpeg, 40000, 40000), "40000 x 40000"},
        {"GIF of 5000 frames", PictureMaker::gif(2, 2, 5000), "frames"},
        {"PNG declaring 1 GB of pixels", greyPng(32768, 32768, 64 << 20), ""},
        {"PNG with a 64 MB text chunk", greyPng(8, 8, 8 * 9, zTxtBomb), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // The capture still receives lines while the log is quiet; the counts below depend on
        // that.
        Log::setQuiet(true);
        const Picture p = PictureDecoder::decode(c.bytes);
        Log::setQuiet(false);
        EXPECT_TRUE(p.empty());
        EXPECT_EQ(log.count("Picture refused"), 1);
        EXPECT_EQ(log.lines().size(), 1u);
        // EXPECT does not stop the test, so the guard keeps lines()[0] from being read when
        // nothing was logged.
        if (!log.lines().empty()) {
            EXPECT_TRUE(log.contains(c.reason)) << log.lines()[0].text;
        }
    }
}

TEST(PictureDecoder, BombsAreRefusedWithinSixteenMegabytes) {
    const std::string bombs[] = {
        greyPng(32768, 32768, 64 << 20),
        greyPng(8, 8, 8 * 9, chunk("zTXt", std::string("Comment\0\0", 9) + deflated(std::string(64 << 20, 'a')))),
        withGifScreen(PictureMaker::gif(8, 8, 2), 40000, 40000),
        withJpegSize(PictureMaker::jpeg(64, 64, Rgba{9, 9, 9, 255}), 40000, 40000),
        PictureMaker::gif(2, 2, 5000),
    };
    Log::setQuiet(true);
    // The bombs are built in the parent beforehand, so the 64 MB strings used to make them are not
    // part of the measured growth.
    for (std::size_t i = 0; i < std::size(bombs); ++i) {
        const long kb = peakGrowthKb([&] { PictureDecoder::decode(bombs[i]); });
        // A failed measurement returns -1, which would otherwise pass as a small figure.
        EXPECT_GE(kb, 0) << i;
        EXPECT_LT(kb, 16 * 1024) << "bomb " << i;
    }
    Log::setQuiet(false);
    // The measure sees real decoding: a picture at the size limit takes its 4 MB.
    const std::string big = PictureMaker::png(1024, 1024, Rgba{5, 6, 7, 255});
    // The pixels take 1024 * 1024 * 4 bytes, or 4096 kB; asking for more than 3072 leaves some
    // slack.
    EXPECT_GT(peakGrowthKb([&] { PictureDecoder::decode(big); }), 3 * 1024);
}

TEST(PictureDecoder, LimitsAreTheCallersToSet) {
    PictureLimits small;
    small.maxWidth = small.maxHeight = 16;
    std::string why;
    // The limit is inclusive: 17 is refused on width alone, and 16 x 16 passes below.
    EXPECT_TRUE(PictureDecoder::decode(PictureMaker::png(17, 4, Rgba{0, 0, 0, 255}), small, why).empty());
    EXPECT_NE(why.find("17 x 4"), std::string::npos) << why;
    EXPECT_FALSE(PictureDecoder::decode(PictureMaker::png(16, 16, Rgba{0, 0, 0, 255}), small, why).empty());
    small.maxInputBytes = 10;
    EXPECT_TRUE(PictureDecoder::decode(PictureMaker::png(2, 2, Rgba{0, 0, 0, 255}), small, why).empty());
    // Fresh limits, as the 10-byte input cap would refuse the GIFs before their frames were
    // counted.
    small = PictureLimits{};
    small.maxFrames = 3;
    EXPECT_EQ(PictureDecoder::decode(PictureMaker::gif(4, 4, 3), small, why).frames.size(), 3u);
    // One frame too many refuses the whole picture; it is not cut down to the first three.
    EXPECT_TRUE(PictureDecoder::decode(PictureMaker::gif(4, 4, 4), small, why).empty());
}
