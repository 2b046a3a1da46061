// Writes every synthesised sound of the game to a 16-bit WAV file, so that
// they can be listened to outside the game: export_sounds --out DIR
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "content/audio/Sounds.h"

namespace {
// Writes v low byte first whatever the host's byte order, because RIFF files are little-endian:
// 0x1234 becomes 34 12 00 00.
void put32(std::FILE* f, std::uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}
void put16(std::FILE* f, std::uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

bool writeWav(const std::string& path, const spin::AudioClip& clip) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const auto channels = static_cast<std::uint16_t>(clip.channels());
    const std::uint32_t rate = spin::AudioClip::sampleRate;
    // Size of the sample data at two bytes per sample; both size fields in the header are derived
    // from it.
    const auto bytes = static_cast<std::uint32_t>(clip.samples().size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data chunk's header make the 36.
    put32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1); // PCM
    put16(f, channels);
    put32(f, rate);
    put32(f, rate * channels * 2);
    put16(f, static_cast<std::uint16_t>(channels * 2));
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, bytes);
    // Clamping comes first so that the scaled value fits 16 bits: 1.7 gives 32767 and 0.5 gives
    // 16384. The cast to unsigned keeps a negative sample's bit pattern.
    for (float s : clip.samples())
        put16(f,
              static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
    return std::fclose(f) == 0;
}
} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Writes the game's synthesised sounds as WAV files"};
    std::string out = ".";
    cli.add_option("--out", out, "Folder to write into");
    CLI11_PARSE(cli, argc, argv);

    std::error_code ec;
    // An error here is not reported on its own; a missing folder shows up when writeWav fails to
    // open its file.
    std::filesystem::create_directories(out, ec);
    int failed = 0;
    auto save = [&](const spin::AudioClipPtr& c) {
        const std::string path = (std::filesystem::path(out) / (c->name() + ".wav")).string();
        if (writeWav(path, *c)) {
            std::printf("%s  %.2f s\n", path.c_str(), static_cast<double>(c->length()));
        } else {
            std::fprintf(stderr, "export_sounds: cannot write %s\n", path.c_str());
            // Counted instead of stopping, so one unwritable file does not keep the others from
            // being written.
            ++failed;
        }
    };
    for (const auto& c : spin::Sounds::musics()) save(c);
    for (const auto& c : spin::Sounds::sounds()) save(c);
    return failed ? 1 : 0;
}
