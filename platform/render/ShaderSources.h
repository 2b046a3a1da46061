#pragma once
// GLSL bodies of the renderer's programs, in the subset GLSL 3.30 and GLSL
// ES 3.00 share (Shader prepends the version line). Every scene program
// writes two colours: the picture and the glow that feeds bloom.
#include <string_view>

namespace spin::shaders {

struct Source {
    std::string_view name;
    std::string_view vertex;
    std::string_view fragment;
};

extern const Source lit;        // meshes: light, fog, glow
extern const Source sky;        // gradient sky behind everything
extern const Source particles;  // instanced camera-facing quads
extern const Source text;       // distance-field glyphs, world space and screen space
extern const Source ui;         // screen-space quads: colour, texture, fill
extern const Source brightPass; // bloom: what glows, at half size
extern const Source blur;       // bloom: one direction of a separable blur
extern const Source downsample; // bloom: a quarter of the pixels
extern const Source composite;  // bloom: one level, scaled, added onto a larger one
extern const Source upscale;    // the scene drawn small, stretched over the window

// All of them, for building and for the GL ES compile check.
const Source* all(std::size_t* count);

} // namespace spin::shaders
