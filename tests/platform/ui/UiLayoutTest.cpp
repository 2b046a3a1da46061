#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasScaler.h"

using namespace uitest;

namespace {
void expectRect(const Rect& r, Rect want, const std::string& what) {
    EXPECT_NEAR(r.x, want.x, 0.01f) << what;
    EXPECT_NEAR(r.y, want.y, 0.01f) << what;
    EXPECT_NEAR(r.width, want.width, 0.01f) << what;
    EXPECT_NEAR(r.height, want.height, 0.01f) << what;
}

struct ScreenCase {
    const char* name;
    int width, height;
    float scale; // pixels per canvas unit, matching the 1920 reference height
};
constexpr ScreenCase screens[] = {
    {"portrait phone 1080x1920", 1080, 1920, 1.0f},
    {"portrait phone 720x1280", 720, 1280, 1280.0f / 1920.0f},
    {"landscape window 1920x1080", 1920, 1080, 1080.0f / 1920.0f},
};
} // namespace

class UiLayout : public UiTest {};

TEST_F(UiLayout, AnchoredRectanglesLandWhereExpectedAtEachScreenSize) {
    // Top-right corner badge: anchored and pivoted at the corner, inset 20 x 30 units.
    auto* badge = RectTransform::create("badge", &canvas->transform());
    badge->setAnchors({1, 1}, {1, 1});
    badge->setPivot({1, 1});
    badge->setSizeDelta({200, 100});
    badge->setAnchoredPosition({-20, -30});
    // Bottom half, stretched, inset 20 units on every side.
    auto* panel = RectTransform::create("panel", &canvas->transform());
    panel->setAnchors({0, 0}, {1, 0.5f});
    panel->setSizeDelta({-40, -40});
    // A bar in the panel's left half, 50 units tall, from the panel's bottom edge up 10 units.
    auto* bar = RectTransform::create("bar", panel);
    bar->setAnchors({0, 0}, {0.5f, 0});
    bar->setPivot({0, 0});
    bar->setSizeDelta({0, 50});
    bar->setAnchoredPosition({0, 10});

    for (const ScreenCase& sc : screens) {
        Screen::setSize(sc.width, sc.height);
        frame(); // the layout follows a resize by itself
        const float s = sc.scale, w = static_cast<float>(sc.width), h = static_cast<float>(sc.height);
        EXPECT_NEAR(canvas->scaleFactor(), s, 1e-5f) << sc.name;
        expectRect(badge->worldBounds(), {w - 220 * s, h - 130 * s, 200 * s, 100 * s}, std::string(sc.name) + " badge");
        expectRect(panel->worldBounds(), {20 * s, 20 * s, w - 40 * s, h / 2 - 40 * s}, std::string(sc.name) + " panel");
        expectRect(bar->worldBounds(), {20 * s, 30 * s, (w - 40 * s) / 2, 50 * s}, std::string(sc.name) + " bar");
        // The anchored position is what code set; only the placement followed the screen.
        EXPECT_EQ(badge->anchoredPosition(), Vec2(-20, -30)) << sc.name;
    }
}

TEST_F(UiLayout, PivotScaleAndRotationShapeTheScreenQuad) {
    auto* rt = RectTransform::create("rotated", &canvas->transform());
    rt->setSizeDelta({100, 40});
    rt->setPivot({0, 0});
    rt->setAnchoredPosition({100, 200});
    rt->transform().setLocalScale({2, 2, 1});
    rt->transform().setLocalEulerAngles({0, 0, 90});
    Canvas::updateLayouts();
    Vec3 c[4];
    rt->worldCorners(c);
    // Pivot at canvas (100, 200) = screen (640, 1160); +x of the box turned to +y, doubled.
    const Vec2 pivot{640, 1160};
    EXPECT_NEAR(c[0].x, pivot.x, 0.01f);
    EXPECT_NEAR(c[0].y, pivot.y, 0.01f);
    EXPECT_NEAR(c[3].x, pivot.x, 0.01f); // lower-right: 100 units along x, now up
    EXPECT_NEAR(c[3].y, pivot.y + 200, 0.01f);
    EXPECT_NEAR(c[1].x, pivot.x - 80, 0.01f); // upper-left: 40 units along y, now to the left
    EXPECT_NEAR(c[1].y, pivot.y, 0.01f);
    Vec2 local;
    ASSERT_TRUE(rt->screenToLocal({pivot.x - 40, pivot.y + 100}, local));
    EXPECT_NEAR(local.x, 50, 0.01f);
    EXPECT_NEAR(local.y, 20, 0.01f);
    EXPECT_TRUE(rt->containsScreenPoint({pivot.x - 40, pivot.y + 100}));
    EXPECT_FALSE(rt->containsScreenPoint({pivot.x + 40, pivot.y + 100}));
}

TEST_F(UiLayout, MovingTheTransformBecomesTheAnchoredPosition) {
    auto* rt = RectTransform::create("moved", &canvas->transform());
    rt->setAnchors({0, 0}, {0, 0}); // lower-left corner of the canvas
    rt->setAnchoredPosition({50, 60});
    EXPECT_EQ(Vec2(rt->transform().localPosition()), Vec2(-540 + 50, -960 + 60));
    // A tween or effect moves the transform directly.
    rt->transform().setLocalPosition({-540 + 80, -960 + 90, 5});
    EXPECT_EQ(rt->anchoredPosition(), Vec2(80, 90));
    // A resize keeps that anchored position and the z the code gave it.
    Screen::setSize(1920, 1080);
    frame();
    EXPECT_EQ(rt->anchoredPosition(), Vec2(80, 90));
    EXPECT_NEAR(rt->worldCenter().x, 80 * (1080.0f / 1920.0f), 0.01f); // the pivot sits 80 units from the left edge
    EXPECT_EQ(rt->transform().localPosition().z, 5.0f);
    // Changing the anchors keeps the anchored position and moves the element.
    rt->setAnchors({1, 1}, {1, 1});
    EXPECT_EQ(rt->anchoredPosition(), Vec2(80, 90));
}

TEST_F(UiLayout, ScreenAndCanvasPointsConvertBothWays) {
    Screen::setSize(1920, 1080);
    Canvas::updateLayouts();
    const float s = 1080.0f / 1920.0f;
    EXPECT_NEAR(canvas->rectTransform().size().x, 1920 / s, 0.01f);
    EXPECT_NEAR(canvas->rectTransform().size().y, 1920, 0.01f);
    Vec2 c = canvas->screenToCanvas({0, 1080});
    EXPECT_NEAR(c.x, -960 / s, 0.01f);
    EXPECT_NEAR(c.y, 960, 0.01f);
    Vec2 back = canvas->canvasToScreen(c);
    EXPECT_NEAR(back.x, 0, 0.01f);
    EXPECT_NEAR(back.y, 1080, 0.01f);
}

TEST_F(UiLayout, ScalerMatchesWidthOrHeightOrBlendsThem) {
    auto* scaler = canvas->gameObject().getComponent<CanvasScaler>();
    struct Case {
        float match;
        float want;
    } cases[] = {
        {0, 1920.0f / 1080.0f}, // width: 1920 / 1080
        {1, 1080.0f / 1920.0f}, // height: 1080 / 1920
        {0.5f, 1.0f},           // halfway in log space: the two cancel
    };
    scaler->mode = ScaleMode::ScaleWithScreenSize;
    for (auto c : cases) {
        scaler->matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler->scaleFor({1920, 1080}), c.want, 1e-5f) << c.match;
    }
    // The default fits the whole reference in: a window narrower than 9:16 scales by its width.
    scaler->mode = ScaleMode::Expand;
    struct Fit {
        Vec2 window;
        float want;
    } fits[] = {
        {{300, 900}, 300.0f / 1080.0f}, // narrow portrait: the width decides
        {{540, 960}, 0.5f},             // the reference's own shape
        {{800, 500}, 500.0f / 1920.0f}, // landscape: the height decides
        {{320, 480}, 480.0f / 1920.0f},
    };
    for (auto f : fits) EXPECT_NEAR(scaler->scaleFor(f.window), f.want, 1e-5f) << f.window.x << "x" << f.window.y;
    scaler->mode = ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 2;
    EXPECT_EQ(scaler->scaleFor({1920, 1080}), 2.0f);
}

TEST_F(UiLayout, WorldSpaceCanvasKeepsItsOwnSizeAndPlacement) {
    Canvas* plate = Canvas::create("plate");
    plate->renderMode = RenderMode::WorldSpace;
    plate->transform().setPosition({10, 5, 30});
    plate->transform().setLocalScale(Vec3(0.01f));
    plate->rectTransform().setSizeDelta({200, 50});
    auto* label = RectTransform::create("label", &plate->transform());
    label->stretch();
    Canvas::updateLayouts();
    EXPECT_EQ(plate->scaleFactor(), 1.0f);
    EXPECT_EQ(plate->transform().position(), Vec3(10, 5, 30));
    Vec3 c[4];
    label->worldCorners(c);
    EXPECT_NEAR(c[0].x, 9, 1e-4f);
    EXPECT_NEAR(c[2].x, 11, 1e-4f);
    EXPECT_NEAR(c[2].y, 5.25f, 1e-4f);
    EXPECT_NEAR(c[2].z, 30, 1e-4f);
}
