/*
 * Turns a model's meshes into a square picture entirely on the CPU, in two stages. The first walks
 * the model and reduces it to a flat list of view-space triangles, each already lit with a single
 * colour. The second, held in a lambda, fills the backdrop, fits the triangles to the picture and
 * draws them through a depth buffer. That lambda owns copies of all it reads, so it can run at
 * once or later, after the model has changed or gone.
 */
#include "content/prefabs/PortraitPainter.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <limits>
#include <vector>

#include "content/interface/UiArt.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace spin::content {
namespace {

// Three consecutive entries form one triangle, and all three carry the same colour.
struct Vertex {
    Vec3 p; // view space: x right, y up, z away from the viewer
    Color c;
};

Color lerp(Color a, Color b, float t) {
    return a * (1 - t) + b * t;
}

std::uint8_t byte(float v) {
    // Lit colours can exceed 1, so the clamp comes before rounding: 1.15 gives 255 and 0.5 gives
    // 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

} // namespace

TextureHandle paintPortrait(GameObject& model, const PortraitStyle& style) {
    const int n = std::max(8, style.size);
    // Working relative to the model's own root cancels its place, turn and scale in the scene, so
    // the portrait looks the same wherever the model stands.
    const Mat4 toModel = model.transform().worldToLocal();
    const Quat view = math::euler(style.pitchDegrees, style.yawDegrees, 0);
    const glm::mat3 viewRot = glm::mat3_cast(glm::inverse(view));
    // Points toward the light: up, to the left and on the viewer's side, since negative z is
    // nearer.
    const Vec3 light = glm::normalize(Vec3(-0.5f, 0.8f, -0.6f));

    // Every triangle in view space, lit once.
    std::vector<Vertex> tris;
    model.visit(true, [&](GameObject& g) {
        for (MeshRenderer* r : g.getComponents<MeshRenderer>()) {
            const Mesh* mesh = r->mesh.get();
            const Material* mat = r->sharedMaterial().get();
            // Additive surfaces are left out because the painter writes opaque pixels and would
            // draw them as solid shapes.
            if (!mesh || !mat || mat->blend == BlendMode::Additive) continue;
            const Mat4 m = toModel * r->transform().localToWorld();
            // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling,
            // such as a body wider than it is tall.
            const glm::mat3 nm = viewRot * glm::transpose(glm::inverse(glm::mat3(m)));
            for (std::size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
                Vec3 normal(0);
                Color colour(0, 0, 0, 0);
                Vertex v[3];
                for (int k = 0; k < 3; ++k) {
                    const std::uint32_t i = mesh->indices[t + static_cast<std::size_t>(k)];
                    v[k].p = viewRot * Vec3(m * Vec4(mesh->positions[i], 1));
                    // A mesh without normals leaves the sum at zero, which selects the middling
                    // 0.5 below, a shade of 0.45 + 0.7 * 0.5 = 0.8.
                    if (i < mesh->normals.size()) normal += nm * mesh->normals[i];
                    Color vc = mat->color;
                    if (i < mesh->colors.size()) {
                        const Vec4& c = mesh->colors[i];
                        vc = Color(vc.r * c.x, vc.g * c.y, vc.b * c.z, 1);
                    }
                    colour = colour + vc * (1.0f / 3.0f);
                }
                const float len = glm::length(normal);
                // The view looks along +z, so a surface facing the viewer has a negative z normal.
                const float lambert = len > 0 ? std::max(0.0f, glm::dot(normal / len, light)) : 0.5f;
                const float shade = mat->unlit ? 1.0f : 0.45f + 0.7f * lambert;
                Color lit(colour.r * shade, colour.g * shade, colour.b * shade, 1);
                // Glow only tints: a strength of 0.8 moves the lit colour 28% of the way to the
                // glow colour.
                if (mat->glowColor.a > 0) lit = lerp(lit, mat->glowColor, 0.35f * mat->glowColor.a);
                for (Vertex& x : v) x.c = lit;
                tris.insert(tris.end(), v, v + 3);
            }
        }
        return true;
    });

    auto texture = std::make_shared<UiTexture>();
    texture->name = model.name + "Portrait";
    texture->width = texture->height = n;
    texture->version = 1;
    // The triangles are taken now, the pixels painted from them: at once, or
    // when first read in a run that draws nothing.
    auto paint = [target = texture.get(), tris = std::move(tris), style, n] {
        // A plain pointer, because the pending work is stored in the texture itself; a shared
        // handle here would make the texture keep itself alive.
        UiTexture* texture = target;
        texture->rgba.assign(static_cast<std::size_t>(n * n * 4), 255);
        const bool silhouette = style.silhouette.a > 0;
        // The backdrop: a round glow fading to the outer colour.
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Distances run from pixel centres, and doubling them reaches the outer colour at
                // the middle of each edge; the corners are capped there.
                const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(n) - 0.5f;
                const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(n) - 0.5f;
                const Color c =
                    lerp(style.backdropInner, style.backdropOuter, std::min(1.0f, std::sqrt(dx * dx + dy * dy) * 2));
                std::uint8_t* px = &texture->rgba[static_cast<std::size_t>((y * n + x) * 4)];
                px[0] = byte(c.r), px[1] = byte(c.g), px[2] = byte(c.b), px[3] = silhouette ? 0 : 255;
            }
        if (tris.empty()) return;

        // Fit the model's view-space box into the picture with a margin.
        Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (const Vertex& v : tris) lo = glm::min(lo, v.p), hi = glm::max(hi, v.p);
        // The larger extent sets one scale for both axes, so proportions hold. With n = 128 and a
        // span of 4, the scale is 26.88 pixels per unit and the model covers 107.52 pixels.
        const float span = std::max(hi.x - lo.x, hi.y - lo.y);
        const float scale = span > 0 ? static_cast<float>(n) * 0.84f / span : 1.0f;
        const Vec2 mid((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
        auto toPixel = [&](Vec3 p) {
            // Rows count downward while view y points up, hence the flipped y; z passes through
            // unscaled for the depth test.
            return Vec3((p.x - mid.x) * scale + static_cast<float>(n) * 0.5f,
                        (mid.y - p.y) * scale + static_cast<float>(n) * 0.5f, p.z);
        };

        std::vector<float> depth(static_cast<std::size_t>(n * n), std::numeric_limits<float>::max());
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            const Vec3 a = toPixel(tris[t].p), b = toPixel(tris[t + 1].p), c = toPixel(tris[t + 2].p);
            // Twice the signed area. Its sign depends on the winding, and dividing the weights by
            // it makes them positive inside either way, so both faces are drawn. Edge-on triangles
            // are skipped before that division.
            const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            if (std::abs(area) < 1e-6f) continue;
            const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
            const int x1 = std::min(n - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
            const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
            const int y1 = std::min(n - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
            const Color col = silhouette ? style.silhouette : tris[t].c;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                    const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                    const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                    const float w2 = 1 - w0 - w1;
                    if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                    // There is no perspective, so depth varies linearly across the triangle and
                    // plain weights suffice.
                    const float z = w0 * a.z + w1 * b.z + w2 * c.z;
                    float& d = depth[static_cast<std::size_t>(y * n + x)];
                    // Smaller z is nearer; on a tie the triangle drawn first stays.
                    if (z >= d) continue;
                    d = z;
                    std::uint8_t* p = &texture->rgba[static_cast<std::size_t>((y * n + x) * 4)];
                    p[0] = byte(col.r), p[1] = byte(col.g), p[2] = byte(col.b), p[3] = 255;
                }
        }
    };
    // Deferred work starts no thread: it runs in whichever thread first waits on the future, and
    // not at all if nobody does. Until then the texture has its size but no painted pixels.
    if (uiart::bakeWhenRead)
        texture->pixelsPending = std::async(std::launch::deferred, std::move(paint)).share();
    else
        paint();
    return texture;
}

} // namespace spin::content
