// The 3D scene drawn at a fraction of the window and scaled up, with the
// interface over it still at the window's full resolution.
#include <cmath>

#include "RenderFixture.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace spin::test {
namespace {

class RenderScale : public RenderTest {
protected:
    // Pixels of row `y` whose brightness lies strictly between dark and bright: a soft edge.
    static int inBetween(const Pixels& img, int y) {
        int n = 0;
        for (int x = 0; x < img.width; ++x) {
            const Color c = img.at(x, y);
            const float b = (c.r + c.g + c.b) / 3;
            if (b > 0.1f && b < 0.9f) ++n;
        }
        return n;
    }
    // A white box in the middle of the view and a white panel over the right quarter.
    void build() {
        addCamera();
        addMesh(Meshes::box({2, 2, 0.1f}), Color::white(), {-1.3f, 0, 0});
        Canvas* canvas = Canvas::create("Canvas");
        auto* rt = RectTransform::create("Panel", &canvas->transform());
        rt->setAnchors({0.75f, 0}, {1, 1});
        rt->setSizeDelta({0, 0});
        rt->setAnchoredPosition({0, 0});
        rt->gameObject().addComponent<spin::Image>()->color = Color::white();
    }
};

TEST_F(RenderScale, TheSceneIsScaledUpWhileTheInterfaceStaysSharp) {
    build();
    renderer_->setRenderScale(0.25f);
    const Pixels small = frame();
    ASSERT_EQ(small.width, width);
    ASSERT_EQ(small.height, height);
    const int row = height / 2;
    EXPECT_GT(brightness(small, width / 2 - 30, row), 0.9f) << "the box is drawn";
    // The panel's edge goes from the black scene to white within one pixel.
    const int edge = width * 3 / 4;
    EXPECT_LT(brightness(small, edge - 2, row, 0), 0.1f);
    EXPECT_GT(brightness(small, edge, row, 0), 0.9f);
    const int softScaled = inBetween(small, row);
    EXPECT_GE(softScaled, 2) << "a quarter-size scene has soft box edges once scaled up";

    renderer_->setRenderScale(1);
    const Pixels full = frame();
    EXPECT_LT(inBetween(full, row), softScaled) << "at full size the edges are hard";
}

// A small scene may be finished in the window's own buffer instead of an
// offscreen target; what the window then holds must be the same picture.
TEST_F(RenderScale, FinishingInTheWindowGivesTheSamePicture) {
    build();
    renderer_->setRenderScale(0.25f);
    const Pixels offscreen = frame();
    renderer_->setPresentToWindow(true);
    const Pixels onWindow = frame();
    ASSERT_EQ(onWindow.width, offscreen.width);
    ASSERT_EQ(onWindow.height, offscreen.height);
    int differing = 0;
    for (std::size_t i = 0; i < offscreen.rgba.size(); ++i) differing += offscreen.rgba[i] != onWindow.rgba[i] ? 1 : 0;
    EXPECT_EQ(differing, 0);
    EXPECT_GT(brightness(onWindow, width / 2 - 30, height / 2), 0.9f) << "the box is drawn";
    EXPECT_GT(brightness(onWindow, width - 5, height / 2), 0.9f) << "the panel is drawn";
}

// Drawn small, a round mesh far away is drawn with its coarse copy; near,
// or at full scale, with every triangle.
TEST_F(RenderScale, ASmallSceneDrawsFarRoundMeshesCoarse) {
    addCamera();
    const auto ball = Meshes::sphere(0.5f);
    ASSERT_TRUE(ball->coarse);
    const int fine = static_cast<int>(ball->triangleCount()), coarse = static_cast<int>(ball->coarse->triangleCount());
    GameObject* g = addMesh(ball, Color::white());
    const struct {
        float scale, distance;
        int triangles;
    } cases[] = {{0.5f, 60, coarse}, {1, 60, fine}, {0.5f, -3, fine}, {0.5f, -8, 0}};
    for (const auto& c : cases) {
        renderer_->setRenderScale(c.scale);
        g->transform().setPosition({0, 0, c.distance});
        frame();
        EXPECT_EQ(renderer_->stats().triangles, c.triangles) << "scale " << c.scale << ", " << c.distance << " ahead";
    }
}

TEST_F(RenderScale, TheScaleStaysBetweenAQuarterAndOne) {
    const struct {
        float asked, kept;
    } cases[] = {{0.5f, 0.5f}, {0.1f, 0.25f}, {0, 0.25f}, {-1, 0.25f}, {1.5f, 1}, {std::nanf(""), 0.25f}};
    for (const auto& c : cases) {
        renderer_->setRenderScale(c.asked);
        EXPECT_EQ(renderer_->renderScale(), c.kept) << c.asked;
    }
}

} // namespace
} // namespace spin::test
