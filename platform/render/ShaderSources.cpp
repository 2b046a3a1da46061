/*
 * Holds the GLSL bodies as constant triples of name, vertex text and fragment text, ready to be
 * handed to Shader::build. Programs that draw the scene put the picture at output 0 and the glow
 * at output 1; brightPass reads both back as textures and merges them into the single image that
 * the other bloom programs shrink, blur and add up. The full-screen programs read no attributes
 * and need a draw of exactly three vertices. Attribute locations are fixed in the text, so the
 * vertex arrays set up elsewhere must use the same numbers.
 */
#include "platform/render/ShaderSources.h"

namespace spin::shaders {
namespace {
// Full-screen triangle from gl_VertexID: no vertex buffer needed.
constexpr std::string_view fullscreenVertex = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
// The same triangle on the far plane: drawn after the opaque scene with a
// depth test, the sky is shaded only where nothing covers it.
constexpr std::string_view farPlaneVertex = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";
} // namespace

// The light direction is used as given, so it must arrive with length 1. Back faces turn their
// normal round and are lit like front faces, and the highlight is dropped where the surface faces
// away from the light. Unlit skips the lighting but not the fog. With fog from 10 to 30, a point
// at distance 15 keeps (30 - 15) / 20 = 0.75 of its colour; the 0.001 avoids dividing by zero when
// start equals end. Glow fades by the same share, so a fogged object does not bloom through the
// fog.
const Source lit{"lit", R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMatrix;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * world;
}
)",
                 R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 u_color;
uniform vec4 u_glow;
uniform vec3 u_lightDir;   // the way the light travels
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_cameraPos;
uniform vec3 u_fog;        // start, end, on
uniform vec3 u_fogColor;
uniform vec2 u_specular;   // strength, shininess
uniform int u_unlit;
uniform int u_useTexture;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;
layout(location = 1) out vec4 o_glow;
void main() {
    vec4 base = u_color * v_color;
    if (u_useTexture == 1) base *= texture(u_texture, v_uv);
    vec3 rgb = base.rgb;
    if (u_unlit == 0) {
        vec3 n = normalize(v_normal);
        if (!gl_FrontFacing) n = -n;
        vec3 toLight = -u_lightDir;
        float diffuse = max(dot(n, toLight), 0.0);
        vec3 toEye = normalize(u_cameraPos - v_world);
        vec3 h = normalize(toLight + toEye);
        float shine = diffuse > 0.0 ? u_specular.x * pow(max(dot(n, h), 0.0), u_specular.y) : 0.0;
        rgb = base.rgb * (u_ambient + u_lightColor * diffuse) + u_lightColor * shine;
    }
    float keep = 1.0;
    if (u_fog.z > 0.5) {
        float d = length(u_cameraPos - v_world);
        keep = clamp((u_fog.y - d) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
        rgb = mix(u_fogColor, rgb, keep);
    }
    o_color = vec4(rgb, base.a);
    o_glow = vec4(u_glow.rgb * u_glow.a * keep, base.a);
}
)"};

// Vertex ids 0, 1 and 2 give p = (0,0), (2,0) and (0,2), so the corners lie at (-1,-1), (3,-1) and
// (-1,3) and cover the whole screen. Depth comes out as exactly 1, which passes against a buffer
// cleared to 1 with GL_LEQUAL but not with GL_LESS. The view direction is the far-plane point
// taken back to world space, minus the camera. The exponent below 1 makes the colour leave the
// horizon quickly: at y = 0.25 it is already about 47% top colour. The lower half uses -y because
// pow is undefined for negative bases.
const Source sky{"sky", farPlaneVertex, R"(
in vec2 v_uv;
uniform mat4 u_invViewProj;
uniform vec3 u_cameraPos;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_bottom;
layout(location = 0) out vec4 o_color;
layout(location = 1) out vec4 o_glow;
void main() {
    vec4 p = u_invViewProj * vec4(v_uv * 2.0 - 1.0, 1.0, 1.0);
    vec3 dir = normalize(p.xyz / p.w - u_cameraPos);
    float y = dir.y;
    vec3 c = y >= 0.0 ? mix(u_horizon, u_top, pow(y, 0.55)) : mix(u_horizon, u_bottom, pow(-y, 0.55));
    o_color = vec4(c, 1.0);
    o_glow = vec4(0.0, 0.0, 0.0, 1.0);
}
)"};

// Corners run from -1 to 1 and are scaled by half the size, so size 2 reaches one unit either way
// from the centre. The spin is applied in the camera's plane, before its right and up vectors
// place the quad in the world. The soft disc falls from 1 at the centre to 0 where the circle
// touches the quad's edges, passing 0.5 at half the radius. Nearly invisible pixels are discarded,
// which leaves both outputs untouched.
const Source particles{"particles", R"(
layout(location = 0) in vec2 a_corner;    // -1..1 quad corner
layout(location = 4) in vec4 a_instance;  // centre xyz, size
layout(location = 5) in vec4 a_tint;      // colour
layout(location = 6) in float a_spin;     // rotation in radians
uniform mat4 u_viewProj;
uniform vec3 u_camRight;
uniform vec3 u_camUp;
out vec2 v_corner;
out vec4 v_tint;
void main() {
    float c = cos(a_spin), s = sin(a_spin);
    vec2 k = vec2(a_corner.x * c - a_corner.y * s, a_corner.x * s + a_corner.y * c) * (0.5 * a_instance.w);
    vec3 world = a_instance.xyz + u_camRight * k.x + u_camUp * k.y;
    v_corner = a_corner;
    v_tint = a_tint;
    gl_Position = u_viewProj * vec4(world, 1.0);
}
)",
                       R"(
in vec2 v_corner;
in vec4 v_tint;
uniform int u_shape;      // 0 soft disc, 1 hard square
uniform float u_glowAmount;
layout(location = 0) out vec4 o_color;
layout(location = 1) out vec4 o_glow;
void main() {
    float a = 1.0;
    if (u_shape == 0) {
        float r = length(v_corner);
        a = clamp(1.0 - r, 0.0, 1.0);
        a = a * a * (3.0 - 2.0 * a);
    }
    vec4 c = vec4(v_tint.rgb, v_tint.a * a);
    if (c.a <= 0.002) discard;
    o_color = c;
    o_glow = vec4(c.rgb * u_glowAmount, c.a);
}
)"};

// The width of the soft edge follows how fast the distance changes from pixel to pixel, so glyphs
// stay sharp at any scale; its floor keeps the two smoothstep limits apart, as equal ones are
// undefined. An outline moves the edge outwards: a width of 0.2 starts it at distance 0.3 instead
// of 0.5. Where a half-transparent fill lies over a solid outline, the result is opaque and mixes
// the two colours equally. The division is skipped at zero alpha.
const Source text{"text", R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_style;   // softness, outline width (both in distance units), unused, unused
layout(location = 4) in vec4 a_outline; // outline colour
uniform mat4 u_viewProj;
uniform vec2 u_atlasSize; // uvs arrive in atlas pixels
out vec2 v_uv;
out vec4 v_color;
out vec4 v_style;
out vec4 v_outline;
void main() {
    v_uv = a_uv / u_atlasSize;
    v_color = a_color;
    v_style = a_style;
    v_outline = a_outline;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)",
                  R"(
in vec2 v_uv;
in vec4 v_color;
in vec4 v_style;
in vec4 v_outline;
uniform sampler2D u_atlas;
uniform float u_glowAmount;
layout(location = 0) out vec4 o_color;
layout(location = 1) out vec4 o_glow;
void main() {
    // The atlas holds distance to the glyph edge, 0.5 on the edge.
    float d = texture(u_atlas, v_uv).r;
    float w = max(fwidth(d), 0.0001) * 0.75 + v_style.x;
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    vec4 c = vec4(v_color.rgb, v_color.a * fill);
    if (v_style.y > 0.0) {
        float edge = 0.5 - v_style.y;
        float outer = smoothstep(edge - w, edge + w, d);
        vec4 o = vec4(v_outline.rgb, v_outline.a * outer);
        // Fill over outline, premultiplied then back.
        float a = c.a + o.a * (1.0 - c.a);
        vec3 rgb = a > 0.0 ? (c.rgb * c.a + o.rgb * o.a * (1.0 - c.a)) / a : c.rgb;
        c = vec4(rgb, a);
    }
    if (c.a <= 0.002) discard;
    o_color = c;
    o_glow = vec4(c.rgb * u_glowAmount, c.a);
}
)"};

// Interface pictures share the text program's vertex layout, so one buffer holds both.
const Source ui{"ui", R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)",
                R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform float u_glowAmount;
layout(location = 0) out vec4 o_color;
layout(location = 1) out vec4 o_glow;
void main() {
    vec4 c = v_color * texture(u_texture, v_uv);
    if (c.a <= 0.002) discard;
    o_color = c;
    o_glow = vec4(c.rgb * u_glowAmount, c.a);
}
)"};

// With a target of half the size, each pixel centre falls on a corner shared by four source
// pixels, and so does each tap one texel away; linear filtering on both textures is what makes a
// tap average 2x2 pixels. The threshold is taken off after averaging, so a lone bright pixel
// counts for a sixteenth. A scene value of 0.9 against a threshold of 0.7 leaves 0.2, while glow
// is added in full, however dark it is.
const Source brightPass{"bloom-bright", fullscreenVertex, R"(
in vec2 v_uv;
uniform sampler2D u_scene;
uniform sampler2D u_glow;
uniform vec2 u_texel;     // size of one source pixel in uv
uniform vec3 u_threshold; // per channel
layout(location = 0) out vec4 o_color;
void main() {
    // Four bilinear taps: a box over 4x4 source pixels, so thin lines do not flicker.
    vec2 o = u_texel;
    vec3 s = texture(u_scene, v_uv + vec2(-o.x, -o.y)).rgb + texture(u_scene, v_uv + vec2(o.x, -o.y)).rgb +
             texture(u_scene, v_uv + vec2(-o.x, o.y)).rgb + texture(u_scene, v_uv + vec2(o.x, o.y)).rgb;
    vec3 g = texture(u_glow, v_uv + vec2(-o.x, -o.y)).rgb + texture(u_glow, v_uv + vec2(o.x, -o.y)).rgb +
             texture(u_glow, v_uv + vec2(-o.x, o.y)).rgb + texture(u_glow, v_uv + vec2(o.x, o.y)).rgb;
    vec3 bright = max(s * 0.25 - u_threshold, vec3(0.0));
    o_color = vec4(bright + g * 0.25, 1.0);
}
)"};

// The weights add up to 1, so blurring spreads light without brightening or dimming it. The
// fractional offsets rely on linear filtering: 1.3846 reads about 62% of the first neighbour and
// 38% of the second in one tap. A round blur takes two passes, one along each axis.
const Source blur{"bloom-blur", fullscreenVertex, R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_step; // uv offset between taps, along one axis
layout(location = 0) out vec4 o_color;
void main() {
    // 9-tap Gaussian folded into 5 bilinear taps.
    vec3 c = texture(u_source, v_uv).rgb * 0.2270270;
    c += texture(u_source, v_uv + u_step * 1.3846154).rgb * 0.3162162;
    c += texture(u_source, v_uv - u_step * 1.3846154).rgb * 0.3162162;
    c += texture(u_source, v_uv + u_step * 3.2307692).rgb * 0.0702703;
    c += texture(u_source, v_uv - u_step * 3.2307692).rgb * 0.0702703;
    o_color = vec4(c, 1.0);
}
)"};

// When u_texel is one source pixel and the target is half as large each way, the half-texel taps
// land on the centres of four pixels, and the result is their plain mean.
const Source downsample{"bloom-down", fullscreenVertex, R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_texel;
layout(location = 0) out vec4 o_color;
void main() {
    vec2 o = u_texel * 0.5;
    vec3 c = texture(u_source, v_uv + vec2(-o.x, -o.y)).rgb + texture(u_source, v_uv + vec2(o.x, -o.y)).rgb +
             texture(u_source, v_uv + vec2(-o.x, o.y)).rgb + texture(u_source, v_uv + vec2(o.x, o.y)).rgb;
    o_color = vec4(c * 0.25, 1.0);
}
)"};

// Only scales the source; adding it to what the target already holds is up to the blend state set
// for the draw.
const Source composite{"bloom-composite", fullscreenVertex, R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform float u_scale;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = vec4(texture(u_source, v_uv).rgb * u_scale, 1.0);
}
)"};

// A plain textured full-screen triangle is cheaper on a software rasteriser
// than a scaled framebuffer blit, and samples at the same pixel centres.
const Source upscale{"upscale", fullscreenVertex, R"(
in vec2 v_uv;
uniform sampler2D u_source;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = texture(u_source, v_uv);
}
)"};

// The pointer stays valid for the rest of the program, as the array is static. `count` is written
// without a test and must not be null.
const Source* all(std::size_t* count) {
    // Filled on the first call with copies that still view the same literals. A new program has to
    // be added here by hand, or callers that walk the list will miss it.
    static const Source list[] = {lit, sky, particles, text, ui, brightPass, blur, downsample, composite, upscale};
    *count = sizeof(list) / sizeof(list[0]);
    return list;
}

} // namespace spin::shaders
