// Pixels of small scenes: what the camera sees, in which colour, in which order.
#include "RenderFixture.h"

#include "platform/render/Bloom.h"

namespace spin::test {
namespace {

TEST_F(RenderTest, RedBoxAtTheCentreOfTheViewIsRed) {
    addCamera({0, 0, -5}, Color(0, 0, 0.5f));
    GameObject* box = addMesh(Meshes::box(), Color::red(), Vec3(0), false);
    box->transform().setEulerAngles({20, 30, 0});
    GameObject* sun = GameObject::create("Sun");
    sun->transform().setEulerAngles({30, 20, 0});
    sun->addComponent<Light>();
    Pixels img = frame();
    ASSERT_EQ(img.width, width);
    const Color centre = img.at(width / 2, height / 2);
    EXPECT_GT(centre.r, 0.5f);
    EXPECT_LT(centre.g, 0.15f);
    EXPECT_LT(centre.b, 0.15f);
    EXPECT_TRUE(near(img.at(2, 2), Color(0, 0, 0.5f), 0.01f)) << "the corner shows the background";
}

// Single-sided surfaces are seen from their front only, whatever the handedness
// of their transform.
TEST_F(RenderTest, SurfacesShowOnlyTheirFront) {
    struct Case {
        const char* name;
        Vec3 euler;
        Vec3 scale;
        bool visible;
    };
    const Case cases[] = {
        {"facing the camera", {0, 0, 0}, {1, 1, 1}, true},
        {"turned away", {0, 180, 0}, {1, 1, 1}, false},
        {"mirrored in x, facing the camera", {0, 0, 0}, {-1, 1, 1}, true},
        {"mirrored in z: its front now faces away", {0, 0, 0}, {1, 1, -1}, false},
    };
    addCamera({0, 0, -3});
    GameObject* q = addMesh(Meshes::quad(2, 2), Color::green());
    for (const Case& c : cases) {
        q->transform().setEulerAngles(c.euler);
        q->transform().setLocalScale(c.scale);
        const Color centre = frame().at(width / 2, height / 2);
        EXPECT_EQ(centre.g > 0.5f, c.visible) << c.name;
    }
}

TEST_F(RenderTest, NearerObjectHidesFartherOneWhateverTheOrderOfCreation) {
    addCamera({0, 0, -5});
    addMesh(Meshes::box(), Color::green(), {0, 0, 0});
    addMesh(Meshes::box(), Color::blue(), {0, 0, 3}); // behind the green one
    EXPECT_TRUE(near(frame().at(width / 2, height / 2), Color::green()));
}

TEST_F(RenderTest, TransparentSurfaceBlendsOverWhatIsBehind) {
    addCamera({0, 0, -5});
    addMesh(Meshes::box({4, 4, 0.1f}), Color::red(), {0, 0, 2});
    GameObject* glass = addMesh(Meshes::quad(2, 2), Color(0, 0, 1, 0.5f), {0, 0, 0});
    glass->getComponent<MeshRenderer>()->material()->blend = BlendMode::Transparent;
    EXPECT_TRUE(near(frame().at(width / 2, height / 2), Color(0.5f, 0, 0.5f), 0.03f));
}

TEST_F(RenderTest, CullingMaskLeavesOutOtherLayers) {
    Camera* cam = addCamera({0, 0, -5});
    GameObject* box = addMesh(Meshes::box(), Color::white());
    box->layer = 5;
    EXPECT_GT(frame().at(width / 2, height / 2).r, 0.9f);
    cam->cullingMask = ~(1u << 5);
    EXPECT_LT(frame().at(width / 2, height / 2).r, 0.01f);
}

// A second camera with a higher depth that clears only depth draws over the first.
TEST_F(RenderTest, CamerasDrawInDepthOrderIntoTheirViewports) {
    Camera* first = addCamera({0, 0, -5}, Color(0.2f, 0.2f, 0.2f));
    first->depth = 1;
    addMesh(Meshes::box(), Color::red());
    Camera* overlay = addCamera({0, 0, -5});
    overlay->gameObject().tag = "Untagged";
    overlay->depth = 2;
    overlay->clearFlags = CameraClear::Depth;
    overlay->cullingMask = 1u << 3;
    overlay->viewport = {0.5f, 0, 0.5f, 1}; // right half
    GameObject* marker = addMesh(Meshes::box({0.5f, 0.5f, 0.5f}), Color::green());
    marker->layer = 3;
    first->cullingMask = ~(1u << 3);

    Pixels img = frame();
    EXPECT_TRUE(near(img.at(width / 2 - 2, height / 2), Color::red())) << "left half: first camera only";
    EXPECT_TRUE(near(img.at(width * 3 / 4, height / 2), Color::green())) << "right half: the overlay's marker";
    EXPECT_TRUE(near(img.at(width - 3, 3), Color(0.2f, 0.2f, 0.2f))) << "the overlay keeps the first camera's colour";

    // Swapping the depths puts the first camera's full-screen clear over the overlay.
    first->depth = 3;
    img = frame();
    EXPECT_TRUE(near(img.at(width * 3 / 4, height / 2), Color(0.2f, 0.2f, 0.2f)));
}

TEST_F(RenderTest, FogFadesDistantSurfacesToTheFogColour) {
    addCamera({0, 0, -5});
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color(0.9f, 0.8f, 0.1f);
    RenderSettings::fogStartDistance = 10.0f;
    RenderSettings::fogEndDistance = 20.0f;
    GameObject* wall = addMesh(Meshes::quad(100, 100), Color::blue(), {0, 0, 0});
    struct Case {
        float z;      // distance of the wall from the camera is z + 5
        float amount; // share of fog colour expected
    };
    for (Case c : {Case{0, 0}, Case{10, 0.5f}, Case{30, 1}}) {
        wall->transform().setPosition({0, 0, c.z});
        const Color expected = math::lerp(Color::blue(), Color(0.9f, 0.8f, 0.1f), c.amount);
        EXPECT_TRUE(near(frame().at(width / 2, height / 2), expected, 0.05f)) << "wall at z " << c.z;
    }
}

TEST_F(RenderTest, GradientSkyRunsFromHorizonToTopAndBottom) {
    Camera* cam = addCamera({0, 0, 0});
    cam->clearFlags = CameraClear::Sky;
    cam->fieldOfView = 120;
    cam->skyTop = Color(0, 0, 1);
    cam->skyHorizon = Color(1, 1, 1);
    cam->skyBottom = Color(0, 1, 0);
    Pixels img = frame();
    const Color horizon = img.at(width / 2, height / 2);
    const Color top = img.at(width / 2, 0);
    const Color bottom = img.at(width / 2, height - 1);
    EXPECT_TRUE(near(horizon, Color(1, 1, 1), 0.1f));
    EXPECT_LT(top.r, 0.5f) << "towards the top the sky turns blue";
    EXPECT_GT(top.b, 0.9f);
    EXPECT_LT(bottom.r, 0.5f) << "towards the bottom it turns green";
    EXPECT_GT(bottom.g, 0.9f);
    // Tilting the camera up brings the top colour to the centre of the view.
    cam->transform().setEulerAngles({-80, 0, 0});
    EXPECT_LT(frame().at(width / 2, height / 2).r, 0.3f);
}

TEST_F(RenderTest, LightFacingASurfaceBrightensIt) {
    addCamera({0, 0, -5});
    addMesh(Meshes::quad(3, 3), Color::white(), Vec3(0), false);
    RenderSettings::ambientLight = Color(0.2f, 0.2f, 0.2f);
    GameObject* sun = GameObject::create("Sun");
    auto* light = sun->addComponent<Light>();
    light->color = Color(0.5f, 0.5f, 0.5f);
    // The quad faces -z; a light travelling along +z strikes it head on.
    sun->transform().setEulerAngles({0, 0, 0});
    const float lit = frame().at(width / 2, height / 2).r;
    sun->transform().setEulerAngles({0, 180, 0}); // now from behind: ambient only
    const float unlit = frame().at(width / 2, height / 2).r;
    EXPECT_NEAR(unlit, 0.2f, 0.02f);
    EXPECT_GT(lit, 0.65f);
}

TEST_F(RenderTest, ChangedMeshIsUploadedAgain) {
    addCamera({0, 0, -5});
    auto mesh = Meshes::quad(1, 1);
    addMesh(mesh, Color::white());
    EXPECT_LT(frame().at(width / 2 + 30, height / 2).r, 0.01f);
    for (Vec3& p : mesh->positions) p *= 4.0f;
    mesh->recalculateBounds();
    ++mesh->version;
    EXPECT_GT(frame().at(width / 2 + 30, height / 2).r, 0.9f);
}

// Bloom spreads the glow colour of a material into the pixels around the
// object; without bloom those pixels keep the background.
TEST_F(RenderTest, BloomOnAGlowingObjectBrightensItsSurroundings) {
    Camera* cam = addCamera({0, 0, -5}, Color::black());
    GameObject* brick = addMesh(Meshes::box({1, 1, 1}), Color(0.3f, 0.3f, 0.3f));
    brick->getComponent<MeshRenderer>()->material()->glowColor = Color(1, 0.8f, 0.2f, 1);
    auto* bloom = cam->gameObject().addComponent<Bloom>();
    bloom->bloomIntensity = 1.5f;
    bloom->bloomThreshold = 0.9f;

    // The box reaches about 12 pixels from the centre at this distance; look 8 pixels past its edge.
    const int x = width / 2 + 20, y = height / 2;
    Pixels on = frame();
    ASSERT_LT(brightness(on, width / 2 + 80, 2, 0), 0.01f) << "far corner stays dark";
    const float withBloom = brightness(on, x, y);
    bloom->setEnabled(false);
    const float without = brightness(frame(), x, y);
    EXPECT_LT(without, 0.005f);
    EXPECT_GT(withBloom, without + 0.05f);
    // Intensity 0 is no bloom either.
    bloom->setEnabled(true);
    bloom->bloomIntensity = 0;
    EXPECT_LT(brightness(frame(), x, y), 0.005f);
}

// Above the threshold bright pixels bloom by themselves; the threshold colour
// raises the threshold per channel.
TEST_F(RenderTest, BloomThresholdDecidesWhatBleeds) {
    Camera* cam = addCamera({0, 0, -5}, Color::black());
    addMesh(Meshes::box(), Color(1, 1, 1));
    auto* bloom = cam->gameObject().addComponent<Bloom>();
    bloom->bloomIntensity = 2;
    const int x = width / 2 + 20, y = height / 2;
    struct Case {
        float threshold;
        Color thresholdColor;
        bool bleeds;
        bool redOnly;
    };
    for (Case c : {Case{0.5f, Color::white(), true, false}, Case{1.0f, Color::white(), false, false},
                   Case{0.5f, Color(0.5f, 2, 2), true, true}}) {
        bloom->bloomThreshold = c.threshold;
        bloom->bloomThresholdColor = c.thresholdColor;
        const Color around = frame().at(x, y);
        EXPECT_EQ(around.r > 0.03f, c.bleeds) << "threshold " << c.threshold;
        if (c.redOnly) {
            EXPECT_LT(around.g, 0.01f) << "green stays under its raised threshold";
        }
    }
}

} // namespace
} // namespace spin::test
