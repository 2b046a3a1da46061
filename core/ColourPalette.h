#pragma once
// The colours that carry rules of play (what kills, what is safe to run on,
// the ring groups and their glow), in the standard look and in two looks for
// the commonest colour-vision deficiencies. Materials made with one of the
// standard colours are adopted here; choosing a palette recolours every live
// adopted material at once and, outside the standard look, gives the deadly
// ones a striped texture so they are told apart by pattern as well.
#include <array>

#include "platform/math/Math.h"
#include "platform/render/Material.h"

namespace spin {

enum class PaletteKind {
    Standard,
    RedGreenSafe,   // deuteranopia and protanopia
    BlueYellowSafe, // tritanopia
};

// The colours a palette gives each part that carries a rule of play.
struct PaletteColours {
    Color danger;     // deadly parts and their glow
    Color dangerDark; // the dark bodies of deadly parts
    Color ring;       // ring groups and their glow
    Color jump;       // jump pads
    Color road;
    Color roadEdge;
    Color lane;
    Color speed;     // speed pads
    Color side;      // side-boost pads
    Color brickGlow; // glowing bricks
};

namespace colourpalette {

inline constexpr int count = 3;

const PaletteColours& colours(PaletteKind kind);
// The settings screen's name of a palette ("STANDARD", "RED-GREEN", "BLUE-YELLOW").
const char* label(PaletteKind kind);
// The palette after `kind`, wrapping round.
PaletteKind next(PaletteKind kind);

PaletteKind current();
// Reads the stored choice and applies it.
void load();
// Stores the choice and recolours every adopted material at once.
void set(PaletteKind kind);

// Remembers `m`'s standard look and gives it the current palette's. `deadly`
// marks a material that kills whatever its colour; one wearing a danger
// colour is deadly anyway. Returns `m`.
MaterialHandle adopt(MaterialHandle m, bool deadly = false);
// The colour `standard` takes in `kind` (itself when the palette leaves it be).
Color recolour(Color standard, PaletteKind kind);
// The stripes deadly parts wear outside the standard look.
const TextureHandle& stripes();

} // namespace colourpalette
} // namespace spin
