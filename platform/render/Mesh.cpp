/*
 * Checks and completes mesh data and builds the basic shapes. A builder adds vertices with their
 * normals, then joins them through quadOf() and addTriangle(), which drops slivers and turns each
 * triangle to agree with its normals; finish() then sets the name and bounds. Spheres and tori
 * also carry a coarser mesh of the same shape. Shapes are centred on the origin, except that a
 * lathe keeps the heights of its profile.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/LogText.h"

namespace spin {

void Mesh::recalculateBounds() {
    if (positions.empty()) {
        bounds_ = {};
        return;
    }
    // Starts from a real point rather than zero, so a mesh away from the origin does not get a box
    // stretched to reach it. With x from 2 to 6 the centre is 4 and the extent 2.
    Vec3 lo = positions[0], hi = positions[0];
    for (const Vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
}

// Returns the first problem found as text for the log, or an empty string when the mesh can be
// drawn. Normals, uvs and colours may be absent, but if present they need one entry per vertex.
std::string Mesh::fault() const {
    if (indices.size() % 3 != 0) return std::to_string(indices.size()) + " indices do not make whole triangles";
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= positions.size())
            return "index " + std::to_string(i) + " is " + std::to_string(indices[i]) + ", but there are only " +
                   std::to_string(positions.size()) + " vertices";
    if (!normals.empty() && normals.size() != positions.size()) return "normals do not match the vertices";
    if (!uvs.empty() && uvs.size() != positions.size()) return "texture coordinates do not match the vertices";
    if (!colors.empty() && colors.size() != positions.size()) return "colours do not match the vertices";
    return {};
}

void Mesh::recalculateNormals() {
    // Done before the check, so old normals of the wrong length do not count as a fault. If the
    // mesh is refused for another reason, its normals stay zero.
    normals.assign(positions.size(), Vec3(0));
    if (const std::string why = fault(); !why.empty()) {
        Log::error("mesh '" + LogText::clean(name) + "' is refused: " + why);
        return;
    }
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec3 &a = positions[indices[i]], &b = positions[indices[i + 1]], &c = positions[indices[i + 2]];
        Vec3 n = glm::cross(b - a, c - a); // length is twice the area: weights by area
        // Triangles that share a vertex add up there and shade smoothly; a hard edge needs
        // separate vertices at the same position.
        normals[indices[i]] += n;
        normals[indices[i + 1]] += n;
        normals[indices[i + 2]] += n;
    }
    for (Vec3& n : normals) n = math::normalized(n);
}

// Grows the three arrays together and returns the new index. They must already be equally long, or
// the index would point at another vertex's normal and uv. Colours are not extended.
std::uint32_t Mesh::addVertex(Vec3 position, Vec3 normal, Vec2 uv) {
    positions.push_back(position);
    normals.push_back(normal);
    uvs.push_back(uv);
    return static_cast<std::uint32_t>(positions.size() - 1);
}

// The corners must already have positions and normals. Builders need not care about winding: when
// the cross product points against the summed normals, two corners are swapped.
void Mesh::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    // Compares the squared cross product, so triangles with an area below about 5e-8 are left out.
    // This is what removes the collapsed halves of quads at sphere poles and on a lathe's axis.
    if (glm::dot(face, face) < 1e-14f) return;
    const Vec3 along = normals[a] + normals[b] + normals[c];
    if (glm::dot(face, along) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

namespace Meshes {
namespace {
constexpr float twoPi = 2.0f * math::pi;

// The corners must run around the edge in order, as the quad is split along the diagonal from a to
// c.
void quadOf(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    m.addTriangle(a, b, c);
    m.addTriangle(a, c, d);
}

std::shared_ptr<Mesh> finish(std::shared_ptr<Mesh> m, const char* name) {
    m->name = name;
    m->recalculateBounds();
    return m;
}

// Hangs `coarse` on `m` when it really has fewer triangles.
std::shared_ptr<Mesh> withCoarse(std::shared_ptr<Mesh> m, std::shared_ptr<Mesh> coarse) {
    if (coarse->triangleCount() < m->triangleCount()) {
        m->coarse = std::move(coarse);
        // Records which version of the full mesh the coarse one was made from, so that a later
        // edit can be told apart.
        m->coarseOf = m->version;
    }
    return m;
}

// Half the segments, never below the builders' own minimums.
int halved(int segments, int least) {
    return std::max(least, segments / 2);
}
} // namespace

std::shared_ptr<Mesh> box(Vec3 size) {
    auto m = std::make_shared<Mesh>();
    const Vec3 h = size * 0.5f;
    // Each face: normal, and two in-plane axes u, v with cross(u, v) = normal.
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        const Vec3 n = f[0], u = f[1], v = f[2];
        std::uint32_t first = static_cast<std::uint32_t>(m->positions.size());
        const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        // Each face has its own four vertices, 24 in all, so normals stay flat across the edges.
        // The product with h is per component: for size (2, 4, 6) the first corner of the +x face
        // is (1, -1, 1) times (1, 2, 3), which is (1, -2, 3).
        for (const Vec2& c : corners)
            m->addVertex((n + u * c.x + v * c.y) * h, n, Vec2((c.x + 1) * 0.5f, (c.y + 1) * 0.5f));
        quadOf(*m, first, first + 1, first + 2, first + 3);
    }
    return finish(m, "Box");
}

namespace {
std::shared_ptr<Mesh> uvSphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    // One column more than segments: the last repeats the first one's position with u = 1 instead
    // of 0, so the picture does not run backwards across the seam.
    const int cols = segments + 1;
    for (int j = 0; j <= rings; ++j) {
        // Rows run from the top pole, where v is 1, to the bottom pole, where v is 0.
        const float theta = math::pi * static_cast<float>(j) / static_cast<float>(rings);
        for (int i = 0; i <= segments; ++i) {
            const float phi = twoPi * static_cast<float>(i) / static_cast<float>(segments);
            const Vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            m->addVertex(n * radius, n,
                         Vec2(static_cast<float>(i) / static_cast<float>(segments),
                              1.0f - static_cast<float>(j) / static_cast<float>(rings)));
        }
    }
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < segments; ++i) {
            auto at = [&](int ii, int jj) { return static_cast<std::uint32_t>(jj * cols + ii); };
            quadOf(*m, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
        }
    return finish(m, "Sphere");
}
} // namespace

std::shared_ptr<Mesh> sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    return withCoarse(uvSphere(radius, segments, rings), uvSphere(radius, halved(segments, 8), halved(rings, 6)));
}

// Turns a profile of (radius, height) points around the y axis. The profile must run from bottom
// to top on the outside, since the normals are taken from its direction. Fewer than two distinct
// points give an empty mesh.
std::shared_ptr<Mesh> lathe(const std::vector<Vec2>& profileIn, int segments, float creaseDegrees) {
    segments = std::max(segments, 3);
    auto m = std::make_shared<Mesh>();
    // Drop repeated points: they would make zero-length segments without a normal.
    std::vector<Vec2> profile;
    for (const Vec2& p : profileIn)
        if (profile.empty() || glm::length(p - profile.back()) > 1e-6f) profile.push_back(p);
    if (profile.size() < 2) return finish(m, "Lathe");

    const std::size_t segs = profile.size() - 1;
    // Outward normal of each profile segment, (radius, height) components.
    std::vector<Vec2> segNormal(segs);
    std::vector<float> along(profile.size(), 0);
    for (std::size_t s = 0; s < segs; ++s) {
        Vec2 t = profile[s + 1] - profile[s];
        // The direction turned a quarter clockwise: going straight up, (0, 1), gives (1, 0), away
        // from the axis, and going outwards along a bottom cap gives (0, -1), down.
        segNormal[s] = glm::normalize(Vec2(t.y, -t.x));
        along[s + 1] = along[s] + glm::length(t);
    }
    const float total = along.back() > 0 ? along.back() : 1.0f;
    const float creaseCos = std::cos(creaseDegrees * math::deg2rad);
    // Blends the normals of two neighbouring segments when the bend between them is at most the
    // crease angle. At 30 degrees a bend of 20 is smoothed, while a cylinder's 90 degree rim stays
    // sharp.
    auto smoothWith = [&](std::size_t s, std::size_t other) {
        const Vec2 a = segNormal[s], b = segNormal[other];
        return glm::dot(a, b) >= creaseCos ? glm::normalize(a + b) : a;
    };

    for (std::size_t s = 0; s < segs; ++s) {
        const Vec2 n0 = s > 0 ? smoothWith(s, s - 1) : segNormal[s];
        const Vec2 n1 = s + 1 < segs ? smoothWith(s, s + 1) : segNormal[s];
        // Every segment gets its own two rings of vertices, so the point where two segments meet
        // can hold a different normal for each.
        const std::uint32_t first = static_cast<std::uint32_t>(m->positions.size());
        for (int i = 0; i <= segments; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(segments);
            const float c = std::cos(twoPi * u), sn = std::sin(twoPi * u);
            const Vec2 p0 = profile[s], p1 = profile[s + 1];
            m->addVertex(Vec3(p0.x * c, p0.y, p0.x * sn), Vec3(n0.x * c, n0.y, n0.x * sn), Vec2(u, along[s] / total));
            m->addVertex(Vec3(p1.x * c, p1.y, p1.x * sn), Vec3(n1.x * c, n1.y, n1.x * sn),
                         Vec2(u, along[s + 1] / total));
        }
        for (int i = 0; i < segments; ++i) {
            // Vertices alternate between the segment's start and end, so column i begins at first
            // + 2i, and a, a + 2, a + 3, a + 1 goes round the quad.
            const std::uint32_t a = first + static_cast<std::uint32_t>(2 * i);
            quadOf(*m, a, a + 2, a + 3, a + 1);
        }
    }
    return finish(m, "Lathe");
}

std::shared_ptr<Mesh> cylinder(float radius, float height, int segments) {
    const float h = height * 0.5f;
    // Starting and ending at radius 0 closes both caps. lathe() has already set the bounds, so
    // only the name is replaced.
    auto m = lathe({{0, -h}, {radius, -h}, {radius, h}, {0, h}}, segments);
    m->name = "Cylinder";
    return m;
}

std::shared_ptr<Mesh> cone(float radius, float height, int segments) {
    const float h = height * 0.5f;
    auto m = lathe({{0, -h}, {radius, -h}, {0, h}}, segments);
    m->name = "Cone";
    return m;
}

namespace {
std::shared_ptr<Mesh> ring(float major, float minor, int segments, int sides) {
    auto m = std::make_shared<Mesh>();
    const int cols = sides + 1;
    for (int i = 0; i <= segments; ++i) {
        const float phi = twoPi * static_cast<float>(i) / static_cast<float>(segments);
        for (int j = 0; j <= sides; ++j) {
            const float theta = twoPi * static_cast<float>(j) / static_cast<float>(sides);
            // Points from the centre of the tube outwards. With major 2 and minor 0.5 the torus
            // reaches from radius 1.5 to 2.5.
            const Vec3 n(std::cos(theta) * std::cos(phi), std::sin(theta), std::cos(theta) * std::sin(phi));
            const Vec3 centre(major * std::cos(phi), 0, major * std::sin(phi));
            m->addVertex(centre + n * minor, n,
                         Vec2(static_cast<float>(i) / static_cast<float>(segments),
                              static_cast<float>(j) / static_cast<float>(sides)));
        }
    }
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < sides; ++j) {
            // Here a row is one cross-section of the tube, so the step around the torus is
            // multiplied by cols.
            auto at = [&](int ii, int jj) { return static_cast<std::uint32_t>(ii * cols + jj); };
            quadOf(*m, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
        }
    return finish(m, "Torus");
}
} // namespace

std::shared_ptr<Mesh> torus(float major, float minor, int segments, int sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    // The tube keeps two thirds of its sides: fewer would thin it visibly.
    const int coarseSides = std::max(std::min(sides, 6), sides - sides / 3);
    return withCoarse(ring(major, minor, segments, sides), ring(major, minor, halved(segments, 10), coarseSides));
}

std::shared_ptr<Mesh> plane(float width, float depth) {
    auto m = std::make_shared<Mesh>();
    const float w = width * 0.5f, d = depth * 0.5f;
    const Vec3 up(0, 1, 0);
    m->addVertex({-w, 0, -d}, up, {0, 0});
    m->addVertex({w, 0, -d}, up, {1, 0});
    m->addVertex({w, 0, d}, up, {1, 1});
    m->addVertex({-w, 0, d}, up, {0, 1});
    // In this order the cross product points down, so addTriangle() swaps two corners of each
    // triangle to face up.
    quadOf(*m, 0, 1, 2, 3);
    return finish(m, "Plane");
}

std::shared_ptr<Mesh> quad(float width, float height) {
    auto m = std::make_shared<Mesh>();
    const float w = width * 0.5f, h = height * 0.5f;
    // Faces a viewer who looks along +z, to whom x runs to the right, so a picture appears the
    // right way round.
    const Vec3 back(0, 0, -1);
    m->addVertex({-w, -h, 0}, back, {0, 0});
    m->addVertex({w, -h, 0}, back, {1, 0});
    m->addVertex({w, h, 0}, back, {1, 1});
    m->addVertex({-w, h, 0}, back, {0, 1});
    quadOf(*m, 0, 1, 2, 3);
    return finish(m, "Quad");
}

} // namespace Meshes
} // namespace spin
