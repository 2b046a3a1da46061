// Writes the game's icon as PNGs in the sizes desktops look for, named the
// way the icon theme folders want them: make_icons --out DIR writes
// DIR/<n>x<n>/apps/spinrush.png for each size.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <stb/stb_image_write.h>
#include <string>

#include "content/interface/UiArt.h"

int main(int argc, char** argv) {
    CLI::App cli("Writes the game's icon at the usual desktop sizes");
    std::string out;
    cli.add_option("--out", out, "Folder to write into")->required();
    CLI11_PARSE(cli, argc, argv);
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string n = std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(out) / (n + "x" + n) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const auto icon = spin::uiart::appIcon(size);
        const std::string file = (dir / "spinrush.png").string();
        if (ec || !stbi_write_png(file.c_str(), size, size, 4, icon->rgba.data(), size * 4)) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
