// Shared materials and a renderer's own copy.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"

namespace spin {
namespace {

// The colour set by property name lands in the glowColor field, which both renderers see because
// they hold the same material.
TEST(Materials, SharedChangesReachEveryRendererUntilOneTakesItsOwnCopy) {
    auto road = std::make_shared<Material>(Color::white(), "Road");
    auto* a = GameObject::create("a")->addComponent<MeshRenderer>(Meshes::box(), road);
    auto* b = GameObject::create("b")->addComponent<MeshRenderer>(Meshes::box(), road);
    road->setColor(Material::glowColorProperty, Color::yellow());
    EXPECT_EQ(a->sharedMaterial()->glowColor, Color::yellow());
    EXPECT_EQ(b->sharedMaterial()->glowColor, Color::yellow());

    // From this call on a's sharedMaterial returns the copy as well, so later changes to road
    // reach only b.
    Material* own = a->material();
    EXPECT_EQ(own, a->material()) << "the copy is made once";
    own->glowColor = Color::red();
    EXPECT_EQ(road->glowColor, Color::yellow());
    road->glowColor = Color(0, 1, 1);
    EXPECT_EQ(a->sharedMaterial()->glowColor, Color::red()) << "a no longer follows the shared material";
    EXPECT_EQ(b->sharedMaterial()->glowColor, Color(0, 1, 1));
}

// A name with a field of its own, such as "_Color", writes that field; another name is stored
// under the name given. "_GlowColor" exists without having been set, and reading an unknown name
// gives a clear colour instead of failing.
TEST(Materials, ColourPropertiesByName) {
    Material m;
    m.setColor("_Color", Color::green());
    EXPECT_EQ(m.color, Color::green());
    m.setColor("_Tint", Color::blue());
    EXPECT_EQ(m.getColor("_Tint"), Color::blue());
    EXPECT_TRUE(m.hasProperty("_GlowColor"));
    EXPECT_FALSE(m.hasProperty("_Missing"));
    EXPECT_EQ(m.getColor("_Missing"), Color::clear());
}

TEST(Materials, OnlyEnabledRenderersOnActiveObjectsAreListed) {
    GameObject* g = GameObject::create("g");
    auto* r = g->addComponent<MeshRenderer>(Meshes::box(), std::make_shared<Material>());
    // Asks for the list anew on every call, because enabling and activating change it in between.
    auto listed = [&] { return std::count(MeshRenderer::all().begin(), MeshRenderer::all().end(), r); };
    EXPECT_EQ(listed(), 1);
    r->setEnabled(false);
    EXPECT_EQ(listed(), 0);
    r->setEnabled(true);
    g->setActive(false);
    EXPECT_EQ(listed(), 0);
    g->setActive(true);
    EXPECT_EQ(listed(), 1);
    destroy(g);
    // Destruction waits for the end of a frame, so one has to run before the list can be empty.
    Engine::frame(1.0f / 60);
    EXPECT_TRUE(MeshRenderer::all().empty());
}

TEST(Materials, WorldBoundsFollowTheTransform) {
    GameObject* g = GameObject::create("g");
    auto* r = g->addComponent<MeshRenderer>(Meshes::box({2, 1, 1}), std::make_shared<Material>());
    g->transform().setPosition({5, 0, 0});
    g->transform().setEulerAngles({0, 90, 0});
    Bounds b = r->worldBounds();
    EXPECT_NEAR(b.center.x, 5, 1e-4f);
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-4f);
    EXPECT_NEAR(b.extents.z, 1.0f, 1e-4f);
}

TEST(Materials, MeshCollidersTakeTheHullOfTheirObjectsMesh) {
    GameObject* g = GameObject::create("Rock");
    g->addComponent<MeshRenderer>(Meshes::box({2, 4, 6}), std::make_shared<Material>());
    // The hull is filled as soon as the component is added, so the renderer has to be there first.
    auto* hull = g->addComponent<MeshCollider>();
    ASSERT_FALSE(hull->points().empty());
    // Start far outside the box on the opposite sides, so the first point replaces both.
    Vec3 lo(1e9f), hi(-1e9f);
    for (Vec3 p : hull->points()) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    EXPECT_EQ(hi - lo, Vec3(2, 4, 6));
    GameObject* bare = GameObject::create("Nothing");
    EXPECT_TRUE(bare->addComponent<MeshCollider>()->points().empty()) << "no renderer, no mesh";
}

} // namespace
} // namespace spin

namespace spin {
// Headless play never asks for the list; it must not keep a slot for every
// renderer ever enabled (it did, and grew with every level played).
TEST(Materials, TheRendererListDoesNotGrowWithRenderersLongGone) {
    auto mesh = Meshes::box({1, 1, 1});
    for (int i = 0; i < 5000; ++i) {
        GameObject* g = GameObject::create("Brick");
        g->addComponent<MeshRenderer>(mesh, std::make_shared<Material>());
        destroy(g);
        // Carries out the destroy before the next brick comes, so no more than one renderer is
        // alive at a time. The list is deliberately not asked for inside the loop.
        Engine::runFrames(1);
    }
    EXPECT_TRUE(MeshRenderer::all().empty());
    // The size would be zero even if storage for thousands had piled up; only the capacity shows
    // that growth.
    EXPECT_LT(MeshRenderer::all().capacity(), 64u);
}
} // namespace spin
