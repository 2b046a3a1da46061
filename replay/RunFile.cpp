/*
 * Turns a RunFile into bytes and back, and holds the frame time codes and hashes that go with it.
 * write() builds the payload first and then puts a 14-byte header in front, because the header
 * carries the payload's length and CRC. read() checks the header, then decodes the fields in
 * exactly the order write() emitted them, so a change to one needs the same change in the other
 * and a new formatVersion. Reader keeps the first error, which lets read() run on through several
 * fields before it looks at failed().
 */
#include "replay/RunFile.h"

#include <cmath>
#include <cstring>

namespace spin {
namespace {

constexpr char magic[4] = {'S', 'R', 'U', 'N'};
// Magic, format version, payload length and payload CRC, in that order: 14 bytes.
constexpr std::size_t headerSize = 4 + 2 + 4 + 4;

// Which fields a frame record carries.
enum : std::uint8_t { HasDt = 1, HasSteer = 2, HasFlags = 4 };

class Writer {
public:
    std::vector<std::uint8_t> bytes;
    void u8(std::uint8_t v) { bytes.push_back(v); }
    // Low byte first, whatever the machine's own order: 0x1234 with n = 2 gives 34 12.
    void fixed(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // Seven bits a byte, lowest first, with the top bit set on every byte but the last: 300
    // becomes AC 02.
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            bytes.push_back(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        bytes.push_back(static_cast<std::uint8_t>(v));
    }
    // Zigzag: the sign moves to the lowest bit, so small negative numbers stay short. 0, -1, 1, -2
    // become 0, 1, 2, 3; a plain cast of -1 would take ten bytes.
    void signedVarint(std::int64_t v) {
        varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    void f32(float v) {
        std::uint32_t b;
        std::memcpy(&b, &v, 4);
        fixed(b, 4);
    }
    void f64(double v) {
        std::uint64_t b;
        std::memcpy(&b, &v, 8);
        fixed(b, 8);
    }
    void text(std::string_view s) {
        varint(s.size());
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
};

// Reads with bounds: the first fault is kept and every later read gives 0.
class Reader {
public:
    explicit Reader(std::string_view b) : p_(b.data()), end_(b.data() + b.size()) {}
    bool failed() const { return !error.empty(); }
    std::size_t left() const { return static_cast<std::size_t>(end_ - p_); }
    std::string error;

    // Moving to the end leaves nothing to read, so later reads fail as well and return 0 or an
    // empty text without touching memory; the first reason stays.
    void fail(const std::string& why) {
        if (error.empty()) error = why;
        p_ = end_;
    }
    std::uint64_t fixed(int n) {
        if (left() < static_cast<std::size_t>(n)) {
            fail("it ends in the middle (truncated)");
            return 0;
        }
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(p_[i])) << (8 * i);
        p_ += n;
        return v;
    }
    std::uint8_t u8() { return static_cast<std::uint8_t>(fixed(1)); }
    std::uint64_t varint() {
        std::uint64_t v = 0;
        // At most ten bytes, with shifts 0 to 63; a tenth byte that still asks for another is an
        // error rather than a shift past 64 bits.
        for (int shift = 0; shift < 64; shift += 7) {
            if (p_ >= end_) {
                fail("it ends in the middle (truncated)");
                return 0;
            }
            const auto b = static_cast<std::uint8_t>(*p_++);
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        fail("a number in it is too long");
        return 0;
    }
    std::int64_t signedVarint() {
        const std::uint64_t z = varint();
        // Undoes the zigzag: the second term is 0 for even z and all ones for odd z, so 3 gives 1
        // ^ ~0 = -2.
        return static_cast<std::int64_t>((z >> 1) ^ (~(z & 1) + 1));
    }
    float f32() {
        const auto b = static_cast<std::uint32_t>(fixed(4));
        float v;
        std::memcpy(&v, &b, 4);
        return v;
    }
    double f64() {
        const std::uint64_t b = fixed(8);
        double v;
        std::memcpy(&v, &b, 8);
        return v;
    }
    std::string text(const char* what) {
        const std::uint64_t n = varint();
        if (failed()) return {};
        // Both limits are tested before the string is built, so a false length cannot cause a
        // large allocation or a read past the end.
        if (n > RunFile::maxText) {
            fail(std::string(what) + " is " + std::to_string(n) + " bytes long, more than a run file allows");
            return {};
        }
        if (n > left()) {
            fail("it ends in the middle (truncated)");
            return {};
        }
        std::string s(p_, static_cast<std::size_t>(n));
        p_ += n;
        return s;
    }
    // A count of things each taking at least `minBytes` bytes, at most `limit`.
    std::uint64_t count(const char* what, std::uint64_t limit, std::size_t minBytes) {
        const std::uint64_t n = varint();
        if (failed()) return 0;
        if (n > limit) {
            fail("it claims " + std::to_string(n) + " " + what + ", more than the " + std::to_string(limit) +
                 " a run file may hold");
            return 0;
        }
        // Dividing avoids the overflow that n * minBytes could have. With 10 bytes left and
        // minBytes 2, a count of 5 passes and 6 fails.
        if (minBytes > 0 && n > left() / minBytes) {
            fail("it claims " + std::to_string(n) + " " + what + " but is too short for them (truncated)");
            return 0;
        }
        return n;
    }

private:
    const char* p_;
    const char* end_;
};

bool finiteTime(double v) {
    return std::isfinite(v) && v >= 0 && v < 1e12;
}

} // namespace

float frameSeconds(std::uint32_t code) {
    return code == fixedFrameCode ? 1.0f / 60.0f : static_cast<float>(code) * 1e-4f;
}

// Code 0 means exactly 1/60 s, so every other time gets 1 to 100000: 0.0123 s gives 123, zero or a
// negative time gives 1, and anything above 10 s is held at 100000. The negated comparison sends
// NaN to 1 as well, before the cast to an integer.
std::uint32_t frameCode(float seconds) {
    if (seconds == 1.0f / 60.0f) return fixedFrameCode;
    const double units = std::round(static_cast<double>(seconds) * 1e4);
    if (!(units >= 1)) return 1;
    return units > 1e5 ? 100000u : static_cast<std::uint32_t>(units);
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    static const auto table = [] {
        std::vector<std::uint32_t> t(256);
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Its result is stored in run files as levelHash, so a change to either constant makes levels that
// did not change look changed. Empty input gives the starting value.
std::uint64_t contentHash(std::string_view bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (const char c : bytes) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 1099511628211ull;
    }
    return h;
}

std::vector<std::uint8_t> RunFile::write() const {
    Writer w;
    w.text(gameVersion);
    w.varint(static_cast<std::uint64_t>(level));
    w.fixed(levelHash, 8);
    w.fixed(seed, 4);
    w.signedVarint(wallUtc);
    w.signedVarint(wallOffset);
    w.f64(realTime);
    w.f64(gameTime);
    w.f64(fixedTime);
    w.varint(static_cast<std::uint64_t>(frameCount));
    w.f32(smoothDeltaTime);
    w.f32(timeScale);

    w.varint(stored.size());
    for (const RunStored& s : stored) {
        w.text(s.key);
        w.u8(static_cast<std::uint8_t>(s.type));
        if (s.type == RunStored::Type::Int) w.signedVarint(s.number);
        if (s.type == RunStored::Type::Float) w.f64(s.real);
        if (s.type == RunStored::Type::Text) w.text(s.text);
    }

    // Frames: runs of equal input, each carrying only the fields that changed.
    w.varint(frames.size());
    // Records go to a buffer of their own because their count is written ahead of them and is
    // known only after the loop.
    Writer records;
    std::size_t recordCount = 0;
    // The starting point for the first record's changes; read() must start from the same defaults,
    // or a field left out of that record would come back different.
    FrameInput last;
    for (std::size_t i = 0; i < frames.size();) {
        std::size_t j = i + 1;
        while (j < frames.size() && frames[j] == frames[i]) ++j;
        const FrameInput& f = frames[i];
        std::uint8_t mask = 0;
        if (f.dt != last.dt) mask |= HasDt;
        if (std::memcmp(&f.steer, &last.steer, 4) != 0) mask |= HasSteer;
        if (f.flags != last.flags) mask |= HasFlags;
        // One byte for the mask and a repeat of up to 31 frames; longer ones follow.
        const std::size_t repeat = j - i;
        // The mask takes bits 0 to 2 and repeat - 1 the five bits above. Five frames with only a
        // new steering value give 2 | 4 << 3 = 34; 40 frames put 31 there and a varint 8 after it,
        // 32 frames a varint 0.
        records.u8(static_cast<std::uint8_t>(mask | (repeat < 32 ? (repeat - 1) << 3 : 31u << 3)));
        if (repeat >= 32) records.varint(repeat - 32);
        // Widened before subtracting, since a shorter frame after a longer one gives a negative
        // delta: 166 after 170 is -4, stored as 7.
        if (mask & HasDt) records.signedVarint(static_cast<std::int64_t>(f.dt) - static_cast<std::int64_t>(last.dt));
        if (mask & HasSteer) records.f32(f.steer);
        if (mask & HasFlags) records.u8(f.flags);
        last = f;
        ++recordCount;
        i = j;
    }
    w.varint(recordCount);
    w.bytes.insert(w.bytes.end(), records.bytes.begin(), records.bytes.end());

    w.varint(taps.size());
    std::uint32_t previous = 0;
    for (const RunTap& t : taps) {
        // Taps must be in frame order, as noteTap() adds them, because the difference is unsigned.
        // Frames 10, 10 and 25 are stored as 10, 0 and 15.
        w.varint(t.frame - previous);
        previous = t.frame;
        w.text(t.button);
    }
    // No count is written: read() takes one check byte per frame, so checks and frames must have
    // the same length.
    w.bytes.insert(w.bytes.end(), checks.begin(), checks.end());
    w.text(runLine);

    Writer out;
    for (const char c : magic) out.u8(static_cast<std::uint8_t>(c));
    out.fixed(formatVersion, 2);
    out.fixed(w.bytes.size(), 4);
    out.fixed(crc32(w.bytes.data(), w.bytes.size()), 4);
    out.bytes.insert(out.bytes.end(), w.bytes.begin(), w.bytes.end());
    return out.bytes;
}

bool RunFile::read(std::string_view bytes, RunFile& out, std::string& error) {
    // Cleared at once, so the early returns leave an empty run and not what the caller had in it.
    out = RunFile{};
    if (bytes.size() < headerSize) {
        error = bytes.size() >= 4 && std::memcmp(bytes.data(), magic, 4) == 0 ? "it ends in the middle (truncated)"
                                                                              : "it is not a run file";
        return false;
    }
    if (std::memcmp(bytes.data(), magic, 4) != 0) {
        error = "it is not a run file";
        return false;
    }
    Reader header(bytes.substr(4, headerSize - 4));
    const auto version = static_cast<std::uint16_t>(header.fixed(2));
    const std::uint64_t length = header.fixed(4);
    const auto sum = static_cast<std::uint32_t>(header.fixed(4));
    // Tested before the length and checksum, so a file in another format is reported as such and
    // not as damaged.
    if (version != formatVersion) {
        error = "its format version is " + std::to_string(version) + "; this game reads version " +
                std::to_string(formatVersion);
        return false;
    }
    if (length != bytes.size() - headerSize) {
        error = length > bytes.size() - headerSize ? "it ends in the middle (truncated)" : "it has bytes after its end";
        return false;
    }
    const std::string_view payload = bytes.substr(headerSize);
    if (crc32(reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()) != sum) {
        error = "its checksum does not match (the file is damaged)";
        return false;
    }

    Reader r(payload);
    out.gameVersion = r.text("the game version");
    const std::uint64_t level = r.varint();
    // Tested at 64 bits, since the cast to int below could turn a huge number into a plausible
    // level.
    if (!r.failed() && (level < 1 || level > 100000))
        r.fail("its level number " + std::to_string(level) + " is out of range");
    out.level = static_cast<int>(level);
    out.levelHash = r.fixed(8);
    out.seed = static_cast<std::uint32_t>(r.fixed(4));
    out.wallUtc = r.signedVarint();
    const std::int64_t offset = r.signedVarint();
    // Years 1900 to 9999, zones within a day of UTC.
    if (!r.failed() &&
        (out.wallUtc < -2208988800LL || out.wallUtc > 253402300799LL || offset < -86400 || offset > 86400))
        r.fail("its start date is out of range");
    out.wallOffset = static_cast<int>(offset);
    out.realTime = r.f64();
    out.gameTime = r.f64();
    out.fixedTime = r.f64();
    if (!r.failed() && !(finiteTime(out.realTime) && finiteTime(out.gameTime) && finiteTime(out.fixedTime)))
        r.fail("its start clocks are out of range");
    // Keeps the low 47 bits, so the signed value is never negative.
    out.frameCount = static_cast<std::int64_t>(r.varint() & 0x7FFFFFFFFFFFull);
    out.smoothDeltaTime = r.f32();
    out.timeScale = r.f32();
    if (!r.failed() && !(std::isfinite(out.smoothDeltaTime) && std::isfinite(out.timeScale) && out.timeScale >= 0 &&
                         out.timeScale <= 100))
        r.fail("its start clocks are out of range");

    // A stored value takes at least 3 bytes: the length of its key, its type and one byte of
    // value.
    const std::uint64_t storedCount = r.count("stored values", maxStored, 3);
    out.stored.reserve(static_cast<std::size_t>(storedCount));
    for (std::uint64_t i = 0; i < storedCount && !r.failed(); ++i) {
        RunStored s;
        s.key = r.text("a stored key");
        const std::uint8_t type = r.u8();
        if (r.failed()) break;
        if (type > 2) {
            r.fail("stored value " + std::to_string(i + 1) + " in it has an unknown type");
            break;
        }
        s.type = static_cast<RunStored::Type>(type);
        if (s.type == RunStored::Type::Int) s.number = r.signedVarint();
        if (s.type == RunStored::Type::Float) s.real = r.f64();
        if (s.type == RunStored::Type::Text) s.text = r.text("a stored text");
        out.stored.push_back(std::move(s));
    }

    // The frame count is bounded before anything is reserved for it; the
    // check bytes (one a frame) must also be there.
    const std::uint64_t frameCount = r.count("frames", maxFrames, 1);
    // Each record covers at least one frame, so there can be no more records than frames.
    const std::uint64_t recordCount = r.count("frame records", frameCount, 1);
    out.frames.reserve(static_cast<std::size_t>(frameCount));
    FrameInput current;
    for (std::uint64_t i = 0; i < recordCount && !r.failed(); ++i) {
        const std::uint8_t head = r.u8();
        const std::uint8_t mask = head & 7;
        const std::uint64_t repeat = (head >> 3) < 31 ? (head >> 3) + 1u : r.varint() + 32;
        if (r.failed()) break;
        // out.frames never holds more than frameCount, so the subtraction cannot wrap. With 100
        // frames claimed and 90 decoded, a record for 12 is refused before it is inserted.
        if (repeat == 0 || repeat > frameCount - out.frames.size()) {
            r.fail("its frame records do not add up to its " + std::to_string(frameCount) + " frames");
            break;
        }
        if (mask & HasDt) {
            const std::int64_t dt = static_cast<std::int64_t>(current.dt) + r.signedVarint();
            if (!r.failed() && (dt < 0 || dt > 100000)) {
                r.fail("a frame time in it is out of range");
                break;
            }
            current.dt = static_cast<std::uint32_t>(dt);
        }
        if (mask & HasSteer) {
            current.steer = r.f32();
            if (!std::isfinite(current.steer)) {
                r.fail("a steering value in it is not a number");
                break;
            }
        }
        if (mask & HasFlags) current.flags = r.u8();
        out.frames.insert(out.frames.end(), static_cast<std::size_t>(repeat), current);
    }
    if (!r.failed() && out.frames.size() != frameCount)
        r.fail("its frame records do not add up to its " + std::to_string(frameCount) + " frames");

    const std::uint64_t tapCount = r.count("taps", maxTaps, 2);
    std::uint64_t frame = 0;
    out.taps.reserve(static_cast<std::size_t>(tapCount));
    for (std::uint64_t i = 0; i < tapCount && !r.failed(); ++i) {
        frame += r.varint();
        RunTap t;
        t.button = r.text("a button name");
        if (!r.failed() && frame >= frameCount) r.fail("a tap in it comes after its last frame");
        t.frame = static_cast<std::uint32_t>(frame);
        out.taps.push_back(std::move(t));
    }
    if (!r.failed()) {
        if (r.left() < frameCount) {
            r.fail("it ends in the middle (truncated)");
        } else {
            out.checks.resize(static_cast<std::size_t>(frameCount));
            for (auto& c : out.checks) c = r.u8();
        }
    }
    out.runLine = r.text("the run line");
    if (!r.failed() && r.left() != 0) r.fail("it has bytes after its end");
    // The one exit for faults in the payload: what was decoded so far is dropped, so a caller sees
    // a whole run or an empty one.
    if (r.failed()) {
        error = r.error;
        out = RunFile{};
        return false;
    }
    return true;
}

} // namespace spin
