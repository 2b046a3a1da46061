#pragma once
// The interface's pictures, drawn in code: rounded panels and buttons, discs
// and simple white icons (play, pause, home, restart, next, video, coin,
// crown, hand). Each shape is a signed distance function sampled once into
// an antialiased white texture, so any Image colour tints it. Pictures are
// made on first use and kept for the process (a few hundred KB in all).
#include "platform/math/Math.h"
#include "platform/ui/UiTexture.h"

namespace spin {

namespace uiart {

// Set for runs that draw nothing (headless): pictures are then painted only
// when something first reads their pixels, not while the scene is built.
inline bool bakeWhenRead = false;

enum class Icon { Play, Pause, Home, Restart, Next, Video, Coin, Crown, Hand, Star, Gear, Lock };

// A rectangle of w x h pixels with corners of `radius` pixels, white at the
// top shading to `bottomShade` grey (1: flat white) at the bottom.
SpriteHandle roundedRect(int w, int h, float radius, float bottomShade = 1);
// A white disc `size` pixels across.
SpriteHandle disc(int size);
// A white icon on a transparent square of `size` pixels.
SpriteHandle icon(Icon which, int size = 128);
// A copy of a white picture multiplied by `color`, made once per picture and
// colour and kept for the process like the white pictures themselves.
SpriteHandle tinted(const SpriteHandle& white, Color color);

// The game's icon in colour: a spinning top on a rounded sky tile, `size`
// pixels square (the window icon and the desktop icons are made from it).
TextureHandle appIcon(int size);

// The game's palette.
namespace colors {
inline constexpr Color sky = Color::rgb255(64, 196, 255);
inline constexpr Color grape = Color::rgb255(92, 60, 190);
inline constexpr Color night = Color::rgb255(36, 22, 74);
inline constexpr Color mint = Color::rgb255(46, 214, 120);
inline constexpr Color mintDark = Color::rgb255(22, 150, 80);
inline constexpr Color tangerine = Color::rgb255(255, 150, 30);
inline constexpr Color tangerineDark = Color::rgb255(205, 95, 10);
inline constexpr Color berry = Color::rgb255(255, 70, 110);
inline constexpr Color berryDark = Color::rgb255(190, 30, 70);
inline constexpr Color ocean = Color::rgb255(40, 120, 255);
inline constexpr Color oceanDark = Color::rgb255(20, 70, 190);
inline constexpr Color lemon = Color::rgb255(255, 222, 40);
inline constexpr Color cream = Color::rgb255(255, 250, 240);
inline constexpr Color ink = Color::rgb255(40, 26, 80);
inline constexpr Color dim = Color::rgb255(20, 12, 40, 170);
} // namespace colors

} // namespace uiart

} // namespace spin
