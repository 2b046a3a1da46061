#pragma once
// Triangle meshes in memory, shared between renderers through shared_ptr.
// A mesh knows nothing of GL: the renderer uploads it the first time it is
// drawn and again whenever `version` has changed, and keeps its buffers in
// `gpu`. Physics reads the same positions for convex-hull colliders.
//
// Winding: seen from the side its normal points to, a triangle runs
// counter-clockwise in a right-handed frame (cross(b - a, c - a) points along
// the normal). The engine's world is left-handed (x right, y up, z forward);
// the renderer accounts for that when it culls back faces.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/Bounds.h" // the engine's one axis-aligned box type

namespace spin {

class Mesh {
public:
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;          // one per position
    std::vector<Vec2> uvs;              // one per position, or empty
    std::vector<Vec4> colors;           // one per position, or empty (white)
    std::vector<std::uint32_t> indices; // three per triangle

    // Raise after changing the arrays so the renderer uploads them again.
    std::uint64_t version = 1;
    // The renderer's buffers for this mesh; released with the mesh.
    mutable std::shared_ptr<void> gpu;
    mutable std::uint64_t gpuVersion = 0;
    // The version last refused for upload (logged once per version).
    mutable std::uint64_t refusedVersion = 0;

    // A copy with fewer segments, drawn instead when the mesh covers only a
    // few pixels of a scene drawn small (the sphere and torus builders make
    // one). It stands in only while the mesh is as built: `version` still
    // `coarseOf`, and no vertex colours added.
    std::shared_ptr<const Mesh> coarse;
    std::uint64_t coarseOf = 0;
    const Mesh& coarseOrSelf() const { return coarse && coarseOf == version && colors.empty() ? *coarse : *this; }

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    const Bounds& bounds() const { return bounds_; }

    // Recomputes the bounds from the positions (the builders call it).
    void recalculateBounds();
    // Area-weighted smooth normals from the triangles; a mesh that is not
    // wellFormed() gets zero normals (and a log line) instead of a stray write.
    void recalculateNormals();
    // Whether every index names a vertex, the indices make whole triangles and
    // the per-vertex arrays match the positions; "" when so, else what is wrong.
    std::string fault() const;
    bool wellFormed() const { return fault().empty(); }
    // Appends a triangle of existing vertices, turned so that it faces the way
    // its vertex normals point; degenerate triangles are dropped.
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Appends a vertex; returns its index.
    std::uint32_t addVertex(Vec3 position, Vec3 normal, Vec2 uv);

private:
    Bounds bounds_;
};

using MeshHandle = std::shared_ptr<const Mesh>;

// Procedural meshes. Each is centred on the origin unless stated; round
// shapes stand along y. Segment counts are clamped to sensible minimums.
namespace Meshes {

// Box of the given size.
std::shared_ptr<Mesh> box(Vec3 size = Vec3(1));
// UV sphere.
std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// Cylinder of height along y with capped ends.
std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 1, int segments = 24);
// Cone with its base at y = -height/2 and its tip at +height/2.
std::shared_ptr<Mesh> cone(float radius = 0.5f, float height = 1, int segments = 24);
// Torus lying in the xz plane (a ring seen from above); `major` is the
// radius of the ring's centre line, `minor` that of its tube.
std::shared_ptr<Mesh> torus(float major = 0.5f, float minor = 0.15f, int segments = 32, int sides = 12);
// Surface of revolution about y. `profile` holds (radius, height) points from
// bottom to top; points with radius 0 close the shape at the axis. Corners
// sharper than `creaseDegrees` keep hard edges, gentler bends are smoothed.
std::shared_ptr<Mesh> lathe(const std::vector<Vec2>& profile, int segments = 32, float creaseDegrees = 35);
// Flat rectangle in the xz plane facing +y.
std::shared_ptr<Mesh> plane(float width = 1, float depth = 1);
// Flat rectangle in the xy plane facing -z (toward a camera that looks along +z).
std::shared_ptr<Mesh> quad(float width = 1, float height = 1);

} // namespace Meshes
} // namespace spin
