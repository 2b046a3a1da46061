// Procedural meshes: closed, outward-facing, of the size asked for.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"

namespace spin {
namespace {

// Signed volume of a closed mesh: positive when every triangle winds
// counter-clockwise seen from outside.
float signedVolume(const Mesh& m) {
    // Each triangle forms a tetrahedron with the origin, of signed volume dot(a, cross(b, c)) / 6.
    // Parts outside the shape are counted once with each sign and cancel, so the origin may lie
    // anywhere. Summing in double limits rounding over many triangles.
    double v = 0;
    // Adding 2 to i, instead of subtracting from the unsigned size, keeps an empty mesh from
    // wrapping round.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
        v += glm::dot(a, glm::cross(b, c));
    }
    return static_cast<float>(v / 6.0);
}

TEST(Meshes, ClosedShapesEncloseTheirVolumeWithOutwardWinding) {
    const float pi = math::pi;
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Mesh>()> build;
        float volume;
        // Flat facets cut inside a curved surface, so round shapes come out slightly small; the
        // box has none and gets a tight limit.
        float tolerance; // share of the volume lost to faceting
        Vec3 size;
    };
    const Case cases[] = {
        {"box",
         [] {
             return Meshes::box({2, 3, 4});
         },
         24,
         1e-4f,
         {2, 3, 4}},
        {"sphere", [] { return Meshes::sphere(1, 48, 32); }, 4.0f / 3 * pi, 0.02f, {2, 2, 2}},
        {"cylinder", [] { return Meshes::cylinder(0.5f, 2, 64); }, pi * 0.25f * 2, 0.01f, {1, 2, 1}},
        {"cone", [] { return Meshes::cone(1, 3, 64); }, pi * 3 / 3, 0.01f, {2, 3, 2}},
        {"torus", [] { return Meshes::torus(1, 0.25f, 64, 32); }, 2 * pi * pi * 1 * 0.0625f, 0.02f, {2.5f, 0.5f, 2.5f}},
        {"lathe (a spinning top)",
         [] {
             // Points are radius and height, turned about the y axis. Starting and ending at
             // radius 0 closes the shape, which the volume sum requires.
             return Meshes::lathe({{0, 0}, {1, 1}, {1, 1.5f}, {0.2f, 1.5f}, {0.2f, 2}, {0, 2}}, 64);
         },
         // cone of radius 1 height 1, cylinder 1 x 0.5, cylinder 0.2 x 0.5
         pi / 3 + pi * 0.5f + pi * 0.04f * 0.5f,
         0.01f,
         {2, 2, 2}},
    };
    for (const Case& c : cases) {
        auto m = c.build();
        ASSERT_FALSE(m->indices.empty()) << c.name;
        // The volume is signed, so a shape wound inside out gives a negative value and fails here
        // too.
        EXPECT_NEAR(signedVolume(*m), c.volume, c.volume * c.tolerance) << c.name;
        const Vec3 size = m->bounds().size();
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(size[k], c.size[k], 0.02f) << c.name << " axis " << k;
        // Every triangle faces the way its vertices' normals point.
        for (std::size_t i = 0; i + 2 < m->indices.size(); i += 3) {
            const auto ia = m->indices[i], ib = m->indices[i + 1], ic = m->indices[i + 2];
            // Left unnormalised because the sign alone matters; a triangle without area gives 0
            // and fails the strict comparison below.
            const Vec3 face = glm::cross(m->positions[ib] - m->positions[ia], m->positions[ic] - m->positions[ia]);
            const Vec3 n = m->normals[ia] + m->normals[ib] + m->normals[ic];
            ASSERT_GT(glm::dot(face, n), 0) << c.name << " triangle " << i / 3;
        }
    }
}

TEST(Meshes, RoundShapesCarryACoarseCopyOnlyWhileUnchanged) {
    const std::pair<const char*, std::shared_ptr<Mesh>> shapes[] = {{"sphere", Meshes::sphere(1)},
                                                                    {"torus", Meshes::torus(1, 0.25f)}};
    for (const auto& [name, m] : shapes) {
        ASSERT_TRUE(m->coarse) << name;
        const Mesh& coarse = *m->coarse;
        // The copy must have less than half the triangles to be worth drawing instead.
        EXPECT_LT(coarse.triangleCount() * 2, m->triangleCount()) << name;
        EXPECT_NEAR(signedVolume(coarse), signedVolume(*m), signedVolume(*m) * 0.15f)
            << name << ": same shape, outward";
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(coarse.bounds().size()[k], m->bounds().size()[k], 0.05f) << name;
        EXPECT_EQ(&m->coarseOrSelf(), &coarse) << name;

        auto edited = std::make_shared<Mesh>(*m);
        // The copied mesh still carries the coarse one, but its version has moved on, so the
        // coarse shape may no longer match and the mesh itself is used.
        ++edited->version;
        EXPECT_EQ(&edited->coarseOrSelf(), edited.get()) << name << ": changed since built";
        // A fresh copy with its version untouched, so the colours alone can be the reason for
        // refusing the coarse mesh.
        auto painted = std::make_shared<Mesh>(*m);
        painted->colors.assign(painted->positions.size(), Vec4(1, 0, 0, 1));
        EXPECT_EQ(&painted->coarseOrSelf(), painted.get()) << name << ": has vertex colours the copy lacks";
    }
    EXPECT_FALSE(Meshes::sphere(1, 8, 6)->coarse) << "already as coarse as a copy would be";
    EXPECT_FALSE(Meshes::box()->coarse);
}

TEST(Meshes, LatheKeepsCreasesAndSmoothsGentleBends) {
    // A flat-topped cylinder: the rim is a 90 degree corner and keeps two normals.
    auto m = Meshes::lathe({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 16);
    bool sideNormal = false, capNormal = false, blended = false;
    for (std::size_t i = 0; i < m->positions.size(); ++i) {
        const Vec3 p = m->positions[i], n = m->normals[i];
        // Keeps just the vertices on the top rim, at distance 1 from the axis and height 1.
        if (std::abs(glm::length(Vec2(p.x, p.z)) - 1) > 1e-4f || std::abs(p.y - 1) > 1e-4f) continue;
        // At the rim a normal with y = 0 belongs to the side and one with y = 1 to the cap;
        // anything between means the two were averaged across the corner.
        if (std::abs(n.y) < 1e-4f)
            sideNormal = true;
        else if (std::abs(n.y - 1) < 1e-4f)
            capNormal = true;
        else
            blended = true;
    }
    EXPECT_TRUE(sideNormal);
    EXPECT_TRUE(capNormal);
    EXPECT_FALSE(blended);
    // A 10 degree bend is smoothed: the shared point's normal is between the two.
    auto soft = Meshes::lathe({{1, 0}, {1, 1}, {1 - std::tan(10 * math::deg2rad), 2}}, 8);
    // The upper segment leans in by 10 degrees, so its own normal has y = sin(10 degrees), about
    // 0.17, and the lower one's has 0. Averaging gives about 0.09, while an unsmoothed lower
    // normal would fail the 0.01 limit.
    for (std::size_t i = 0; i < soft->positions.size(); ++i)
        if (std::abs(soft->positions[i].y - 1) < 1e-4f) {
            EXPECT_GT(soft->normals[i].y, 0.01f);
        }
}

TEST(Meshes, RepeatedAndTooFewProfilePointsAreHandled) {
    // A single point spans no segment, so there is no surface to build.
    EXPECT_TRUE(Meshes::lathe({{1, 0}}, 8)->indices.empty());
    // The repeated point makes a segment of length zero, which has no direction to take a normal
    // from and must not disturb the result.
    auto m = Meshes::lathe({{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}, 8);
    // The octagon's area is 8 triangles of sin(45 degrees) / 2 each, about 2.83, and the height is
    // 1.
    EXPECT_NEAR(signedVolume(*m), std::sin(2 * math::pi / 8) * 4, 1e-3f) << "an octagonal prism of circumradius 1";
}

TEST(Meshes, RecalculatedNormalsPointOutOfABox) {
    auto m = Meshes::box();
    // Zeroed first, so that the directions checked below can come only from the recalculation.
    m->normals.assign(m->normals.size(), Vec3(0, 0, 0));
    m->recalculateNormals();
    // The box surrounds the origin, so a vertex's position itself points outwards and serves as
    // the reference direction.
    for (std::size_t i = 0; i < m->positions.size(); ++i)
        EXPECT_GT(glm::dot(m->normals[i], m->positions[i]), 0) << "vertex " << i;
}

} // namespace
} // namespace spin

namespace spin {

TEST(Meshes, AMeshWithIndicesOutOfRangeIsRefused) {
    struct Case {
        std::vector<std::uint32_t> indices;
        // The start of the expected message; empty marks the valid triangle.
        const char* fault;
    } cases[] = {
        {{0, 1, 2}, ""},
        {{0, 1, 3}, "index 2 is 3, but there are only 3 vertices"},
        {{0, 1, 0xffffffffu}, "index 2 is 4294967295"},
        {{0, 1}, "2 indices do not make whole triangles"},
    };
    for (const Case& c : cases) {
        Mesh m;
        m.name = "tri";
        m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        m.indices = c.indices;
        // Searching backwards from position 0 can match only there, which makes this a starts-with
        // test.
        EXPECT_EQ(m.fault().rfind(c.fault, 0), 0u) << m.fault();
        LogCapture log;
        // Quiet just around the call that is expected to report errors; the capture still counts
        // them.
        Log::setQuiet(true);
        m.recalculateNormals(); // must not write past the normals
        Log::setQuiet(false);
        EXPECT_EQ(m.normals.size(), 3u);
        // The first character of an empty text is 0, so the valid triangle expects no error and
        // each faulty one exactly one.
        EXPECT_EQ(log.errorCount(), *c.fault ? 1 : 0);
    }
}

} // namespace spin
