/*
 * Recolours live materials when the colour-vision palette changes. adopt() records a material's
 * standard colours and texture before restyling it; load() and set() then restyle the recorded
 * materials still alive from that record, so repeated switches never build on each other.
 * recolour() maps a colour by exact match with the standard palette, and deadly materials also get
 * stripes in the other palettes.
 */
#include "core/ColourPalette.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/StoredKeys.h"
#include "platform/core/Statics.h"

namespace spin::colourpalette {

namespace {

// These values double as lookup keys: recolour() compares them exactly, so a material must use the
// very same RGB to be recoloured, and no two entries may share one, as the first match wins.
constexpr PaletteColours standardColours{{1.0f, 0.15f, 0.2f, 1}, {0.2f, 0.05f, 0.08f, 1},  {0.3f, 1.0f, 0.35f, 1},
                                         {1.0f, 0.75f, 0.1f, 1}, {0.16f, 0.11f, 0.30f, 1}, {1.0f, 0.3f, 0.75f, 1},
                                         {0.35f, 0.9f, 1.0f, 1}, {0.2f, 1.0f, 0.5f, 1},    {0.3f, 0.6f, 1.0f, 1},
                                         {0.0f, 1.0f, 1.0f, 1}};

// Deadly parts turn orange, rings sky blue and jump pads pale yellow: apart
// in lightness and along the blue-yellow axis that red-green vision keeps.
constexpr PaletteColours redGreenColours{{0.9f, 0.35f, 0.0f, 1},   {0.2f, 0.05f, 0.08f, 1}, {0.3f, 0.75f, 1.0f, 1},
                                         {1.0f, 0.95f, 0.4f, 1},   standardColours.road,    standardColours.roadEdge,
                                         standardColours.lane,     standardColours.speed,   standardColours.side,
                                         standardColours.brickGlow};

// Deadly parts turn a deep crimson and rings a bright cyan: apart along the
// red-green axis that blue-yellow vision keeps.
constexpr PaletteColours blueYellowColours{{1.0f, 0.1f, 0.3f, 1},    {0.2f, 0.05f, 0.08f, 1}, {0.2f, 0.95f, 0.95f, 1},
                                           standardColours.jump,     standardColours.road,    standardColours.roadEdge,
                                           standardColours.lane,     standardColours.speed,   standardColours.side,
                                           standardColours.brickGlow};

// The weak pointer lets a material die with its piece; color, glow and texture are the values from
// before restyling.
struct Adopted {
    std::weak_ptr<Material> material;
    Color color, glow;
    TextureHandle texture;
    bool deadly = false;
};

Static<PaletteKind> chosen{PaletteKind::Standard};
Static<std::vector<Adopted>> adopted;

bool sameRgb(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// dangerDark has the same RGB in all three palettes, so the stripes are what sets a part in that
// colour apart.
bool isDanger(Color c) {
    return sameRgb(c, standardColours.danger) || sameRgb(c, standardColours.dangerDark);
}

Color keepAlpha(Color rgb, float a) {
    return Color(rgb.r, rgb.g, rgb.b, a);
}

// Overwrites colour, glow and texture from the record, so changes made to the material after
// adoption are lost here. Back in Standard, a deadly material regains its own texture.
void restyle(const Adopted& a, Material& m, PaletteKind kind) {
    m.color = keepAlpha(recolour(a.color, kind), a.color.a);
    m.glowColor = keepAlpha(recolour(a.glow, kind), a.glow.a);
    m.texture = a.deadly && kind != PaletteKind::Standard ? stripes() : a.texture;
}

void restyleAll() {
    std::vector<Adopted>& all = adopted.get();
    std::erase_if(all, [](const Adopted& a) { return a.material.expired(); });
    for (const Adopted& a : all)
        if (auto m = a.material.lock()) restyle(a, *m, chosen);
}

// Anything outside 0 to count - 1 becomes 0, so a stored -1 cannot select a palette that does not
// exist.
int clampKind(int k) {
    return k < 0 || k >= count ? 0 : k;
}

} // namespace

const PaletteColours& colours(PaletteKind kind) {
    switch (kind) {
    case PaletteKind::RedGreenSafe: return redGreenColours;
    case PaletteKind::BlueYellowSafe: return blueYellowColours;
    case PaletteKind::Standard: break;
    }
    return standardColours;
}

const char* label(PaletteKind kind) {
    switch (kind) {
    case PaletteKind::RedGreenSafe: return "RED-GREEN";
    case PaletteKind::BlueYellowSafe: return "BLUE-YELLOW";
    case PaletteKind::Standard: break;
    }
    return "STANDARD";
}

PaletteKind next(PaletteKind kind) {
    return static_cast<PaletteKind>((static_cast<int>(kind) + 1) % count);
}

PaletteKind current() {
    return chosen;
}

void load() {
    chosen = static_cast<PaletteKind>(clampKind(keys::palette.get()));
    restyleAll();
}

void set(PaletteKind kind) {
    chosen = static_cast<PaletteKind>(clampKind(static_cast<int>(kind)));
    // The clamped value is what gets stored, so the next load() reads a valid kind.
    keys::palette.set(static_cast<int>(chosen.get()));
    restyleAll();
}

MaterialHandle adopt(MaterialHandle m, bool deadly) {
    if (!m) return m;
    // Only the eight newest entries are searched, so a repeat has to come soon: a second entry
    // would take the recoloured values as the originals. Expired entries never match, as m is not
    // null here.
    std::vector<Adopted>& all = adopted.get();
    // Adopted again (a deadly box's material): only the deadly mark can change.
    for (std::size_t i = all.size(), seen = 0; i-- > 0 && seen < 8; ++seen)
        if (all[i].material.lock() == m) {
            all[i].deadly = all[i].deadly || deadly;
            restyle(all[i], *m, chosen);
            return m;
        }
    // Recorded before restyle() changes the material; a danger colour or glow marks it deadly even
    // when the caller did not.
    Adopted a{m, m->color, m->glowColor, m->texture, deadly || isDanger(m->color) || isDanger(m->glowColor)};
    restyle(a, *m, chosen);
    // Pieces are built and thrown away level after level: drop the dead
    // entries whenever the list has doubled since the last sweep.
    static std::size_t sweepAt = 256;
    if (all.size() >= sweepAt) {
        std::erase_if(all, [](const Adopted& e) { return e.material.expired(); });
        // With 200 alive after a sweep the next one comes at 400 entries; with 100 alive it stays
        // at 256.
        sweepAt = std::max<std::size_t>(256, all.size() * 2);
    }
    all.push_back(std::move(a));
    return m;
}

Color recolour(Color standard, PaletteKind kind) {
    const PaletteColours& from = standardColours;
    const PaletteColours& to = colours(kind);
    const std::pair<Color, Color> pairs[] = {
        {from.danger, to.danger}, {from.dangerDark, to.dangerDark}, {from.ring, to.ring}, {from.jump, to.jump},
        {from.road, to.road},     {from.roadEdge, to.roadEdge},     {from.lane, to.lane}, {from.speed, to.speed},
        {from.side, to.side},     {from.brickGlow, to.brickGlow}};
    for (const auto& [s, p] : pairs)
        if (sameRgb(standard, s)) return keepAlpha(p, standard.a);
    return standard;
}

const TextureHandle& stripes() {
    // Diagonal bands, full colour and a third of it, two to a face.
    static const TextureHandle tex = [] {
        auto t = std::make_shared<UiTexture>();
        t->name = "DeadlyStripes";
        t->width = t->height = 32;
        t->rgba.resize(32 * 32 * 4);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // A sum x + y of 0 to 7 is light and 8 to 15 dark. That repeat of 16 goes twice
                // into 32, so the bands meet when the texture is tiled.
                const bool light = ((x + y) / 8) % 2 == 0;
                const auto v = static_cast<std::uint8_t>(light ? 255 : 84);
                std::uint8_t* p = &t->rgba[static_cast<std::size_t>((y * 32 + x) * 4)];
                p[0] = p[1] = p[2] = v;
                p[3] = 255;
            }
        t->version = 1;
        return t;
    }();
    return tex;
}

} // namespace spin::colourpalette
