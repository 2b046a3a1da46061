// The interface model drawn over the scene: texts, filled images, pictures,
// groups, canvas order and masks; and text meshes in the 3D scene.
#include "RenderFixture.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"

namespace spin::test {
namespace {

// An 8 x 8 picture in quadrants, rows from the top: red, green / blue, white.
TextureHandle quadrants() {
    // An 8 x 8 texture, so the split between quadrants falls between texels 3 and 4 in both
    // directions.
    auto t = std::make_shared<UiTexture>();
    t->width = t->height = 8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool right = x >= 4, bottom = y >= 4;
            // Red is on where right and bottom are both false or both true. Texel (5, 1) is right
            // but not bottom and gets (0, 255, 0), green; texel (5, 5) is both and gets (255, 255,
            // 255), white.
            const std::uint8_t r = (!right && !bottom) || (right && bottom) ? 255 : 0;
            const std::uint8_t g = right ? 255 : 0;
            const std::uint8_t b = bottom ? 255 : 0;
            // Texels are appended row by row, so texel (x, y) starts at byte (y * 8 + x) * 4. The
            // picture test relies on this layout when it edits a quadrant in place.
            t->rgba.insert(t->rgba.end(), {r, g, b, 255});
        }
    t->version = 1;
    return t;
}

// Gives each interface test a screen canvas and short ways to put elements on it. No camera is
// added here: a test that adds none sees its interface over black, and a test that needs a scene
// adds its own camera.
class UiRender : public RenderTest {
protected:
    Canvas* canvas = nullptr;
    void SetUp() override {
        RenderTest::SetUp();
        canvas = Canvas::create("Canvas");
    }
    // An element over the part of its parent between two anchor corners.
    RectTransform* element(const char* name, Vec2 anchorMin, Vec2 anchorMax, Transform* parent = nullptr) {
        // Without a parent the element goes directly under the fixture's canvas.
        auto* rt = RectTransform::create(name, parent ? parent : &canvas->transform());
        rt->setAnchors(anchorMin, anchorMax);
        // With no extra size and no offset the element covers exactly the area between its
        // anchors. Anchors {0, 0.4} and {1, 0.6} on a screen 120 pixels high give a full-width bar
        // over the middle 24 rows, 48 to 72.
        rt->setSizeDelta({0, 0});
        rt->setAnchoredPosition({0, 0});
        return rt;
    }
    spin::Image* panel(const char* name, Vec2 lo, Vec2 hi, Color c, Transform* parent = nullptr) {
        auto* img = element(name, lo, hi, parent)->gameObject().addComponent<spin::Image>();
        img->color = c;
        return img;
    }
    Text* label(const char* s, Color c, Transform* parent = nullptr) {
        auto* t = element("Label", {0, 0}, {1, 1}, parent)->gameObject().addComponent<Text>();
        t->text = s;
        t->color = c;
        t->fontSize = 1100; // canvas units: about 70 pixels on this 120-pixel-high screen
        t->alignment = TextAnchor::MiddleCenter;
        return t;
    }
    // Share of pixels in a box around the centre whose channels pass `test`.
    template <class F>
    static float share(const Pixels& img, int halfW, int halfH, F test) {
        // Both ends of the box count, so half sizes 40 and 25 cover 81 x 51 = 4131 pixels and n is
        // never 0. The box has to fit inside the frame. A share is exactly 0 when no pixel passes,
        // which is why tests may compare it with EXPECT_EQ.
        int hits = 0, n = 0;
        for (int y = height / 2 - halfH; y <= height / 2 + halfH; ++y)
            for (int x = width / 2 - halfW; x <= width / 2 + halfW; ++x, ++n) hits += test(img.at(x, y)) ? 1 : 0;
        return static_cast<float>(hits) / static_cast<float>(n);
    }
};

TEST_F(UiRender, WhiteTextOnADarkPanelBrightensThePixelsWhereItStands) {
    panel("Panel", {0, 0}, {1, 1}, Color(0.1f, 0.1f, 0.12f));
    Text* text = label("HI", Color::white());
    // The panel's brightest channel is 0.12, far below 0.8, so only the letters can count as
    // bright.
    auto bright = [](Color c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; };
    Pixels with = frame();
    text->setEnabled(false);
    Pixels without = frame();
    EXPECT_GT(share(with, 40, 25, bright), 0.12f) << "the letters cover part of the middle";
    EXPECT_EQ(share(without, 40, 25, bright), 0.0f);
    EXPECT_TRUE(near(with.at(4, 4), Color(0.1f, 0.1f, 0.12f), 0.01f)) << "away from the text: the panel";
    EXPECT_TRUE(near(without.at(width / 2, height / 2), Color(0.1f, 0.1f, 0.12f), 0.01f));
}

TEST_F(UiRender, OutlineAndShadowDrawInTheirColourAroundTheText) {
    Text* text = label("HI", Color::white());
    // Both tests reject white, because it has high green and high red. The letters themselves
    // therefore never count, only the effect drawn around them.
    auto red = [](Color c) { return c.r > 0.6f && c.g < 0.3f; };
    auto blue = [](Color c) { return c.b > 0.6f && c.r < 0.3f; };
    EXPECT_EQ(share(frame(), 60, 40, red), 0.0f);
    auto* outline = text->gameObject().addComponent<Outline>();
    outline->effectColor = Color::red();
    // Distances are in canvas units like the font size. With 1100 units at about 70 pixels, 40
    // units are about 2.5 pixels and the shadow's 80 about 5.
    outline->effectDistance = {40, 40};
    EXPECT_GT(share(frame(), 60, 40, red), 0.03f);
    // The outline goes off first so that the shadow is measured by itself.
    outline->setEnabled(false);
    auto* shadow = text->gameObject().addComponent<Shadow>();
    shadow->effectColor = Color::blue();
    shadow->effectDistance = {80, -80};
    EXPECT_GT(share(frame(), 60, 40, blue), 0.03f);
}

TEST_F(UiRender, FillAmountColoursThatShareOfTheBar) {
    spin::Image* bar = panel("Bar", {0, 0.4f}, {1, 0.6f}, Color::green());
    bar->type = ImageType::Filled;
    struct Case {
        float amount;
        FillOrigin origin;
        bool left, right; // coloured at a quarter and at three quarters of the width
    };
    // Half from the left colours the sample at a quarter of the width and not the one at three
    // quarters; half from the right does the opposite. Amounts 1 and 0 check the full and the
    // empty bar.
    for (Case c : {Case{0.5f, FillOrigin::Left, true, false}, Case{0.5f, FillOrigin::Right, false, true},
                   Case{1, FillOrigin::Left, true, true}, Case{0, FillOrigin::Left, false, false}}) {
        bar->setFillAmount(c.amount);
        bar->fillOrigin = c.origin;
        Pixels img = frame();
        EXPECT_EQ(img.at(width / 4, height / 2).g > 0.9f, c.left) << c.amount;
        EXPECT_EQ(img.at(width * 3 / 4, height / 2).g > 0.9f, c.right) << c.amount;
        EXPECT_LT(img.at(width / 4, 5).g, 0.01f) << "above the bar";
    }
    // The edge of a half-filled bar is at the middle.
    bar->setFillAmount(0.5f);
    bar->fillOrigin = FillOrigin::Left;
    Pixels img = frame();
    // The samples stay two pixels away from the middle on each side, so the rounding of the edge
    // itself is not tested.
    EXPECT_GT(img.at(width / 2 - 2, height / 2).g, 0.9f);
    EXPECT_LT(img.at(width / 2 + 2, height / 2).g, 0.01f);
}

TEST_F(UiRender, PicturesShowTheRightWayUp) {
    auto* raw = element("Picture", {0, 0}, {1, 1})->gameObject().addComponent<RawImage>();
    raw->texture = quadrants();
    Pixels img = frame();
    EXPECT_TRUE(near(img.at(10, 10), Color::red())) << "top left";
    EXPECT_TRUE(near(img.at(width - 10, 10), Color::green())) << "top right";
    EXPECT_TRUE(near(img.at(10, height - 10), Color::blue())) << "bottom left";
    EXPECT_TRUE(near(img.at(width - 10, height - 10), Color::white())) << "bottom right";
    // A changed picture is uploaded again.
    for (int y = 0; y < 4; ++y) // the red quadrant turns blue
        for (int x = 0; x < 4; ++x) {
            // Channel 0 is red and channel 2 is blue. Green and alpha stay as they were, so (255,
            // 0, 0, 255) becomes (0, 0, 255, 255).
            raw->texture->rgba[static_cast<std::size_t>((y * 8 + x) * 4)] = 0;
            raw->texture->rgba[static_cast<std::size_t>((y * 8 + x) * 4 + 2)] = 255;
        }
    // The handle still points to the same texture object, so raising the version is what marks its
    // contents as changed.
    ++raw->texture->version;
    EXPECT_TRUE(near(frame().at(10, 10), Color(0, 0, 1)));
    // A sprite on an image shows its part of the texture: the right column.
    raw->setEnabled(false);
    auto* img2 = panel("Sprite", {0, 0}, {1, 1}, Color::white());
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = raw->texture;
    // The right column is green above white. The samples below are taken at a quarter of the
    // width, where the whole texture would show its left column, blue by now, so green and white
    // there prove that the uv is applied.
    sprite->uv = {0.5f, 0, 1, 1};
    img2->sprite = sprite;
    Pixels s = frame();
    EXPECT_TRUE(near(s.at(width / 4, 10), Color::green()));
    EXPECT_TRUE(near(s.at(width / 4, height - 10), Color::white()));
}

TEST_F(UiRender, GroupAlphaFadesEverythingBelowIt) {
    RectTransform* holder = element("Holder", {0, 0}, {1, 1});
    panel("White", {0, 0}, {1, 1}, Color::white(), &holder->transform());
    // The group sits on the holder and the white panel is its child, so the fade has to reach the
    // panel through the hierarchy. White at alpha 0.5 over black gives 0.5 in each channel.
    auto* group = holder->gameObject().addComponent<CanvasGroup>();
    group->alpha = 0.5f;
    EXPECT_TRUE(near(frame().at(width / 2, height / 2), Color(0.5f, 0.5f, 0.5f), 0.02f));
    group->alpha = 0;
    EXPECT_TRUE(near(frame().at(width / 2, height / 2), Color::black(), 0.01f));
}

TEST_F(UiRender, CanvasesDrawInSortingOrderOverTheScene) {
    addCamera({0, 0, -5}, Color(0, 0, 0.6f));
    addMesh(Meshes::box(), Color::red());
    EXPECT_TRUE(near(frame().at(width / 2, height / 2), Color::red())) << "no interface yet: the scene";
    panel("Low", {0.4f, 0.4f}, {0.6f, 0.6f}, Color::green());
    // The fixture's canvas keeps its default sorting order, which lies between the two tried here:
    // 5 draws above it, and -1 further down draws below it.
    Canvas* top = Canvas::create("Top", 5);
    auto* rt = RectTransform::create("High", &top->transform());
    rt->setAnchors({0.45f, 0.45f}, {0.55f, 0.55f});
    rt->setSizeDelta({0, 0});
    rt->gameObject().addComponent<spin::Image>()->color = Color::yellow();
    Pixels img = frame();
    EXPECT_TRUE(near(img.at(width / 2, height / 2), Color::yellow())) << "the higher sorting order is on top";
    // Thirteen pixels from the centre is outside the yellow panel, which spans 0.45 to 0.55, but
    // still inside the green one, which spans 0.4 to 0.6.
    EXPECT_TRUE(near(img.at(width / 2 + 13, height / 2), Color::green()));
    EXPECT_TRUE(near(img.at(width / 2 + 40, height / 2), Color(0, 0, 0.6f))) << "the scene around the interface";
    top->sortingOrder = -1;
    EXPECT_TRUE(near(frame().at(width / 2, height / 2), Color::green()));
}

TEST_F(UiRender, MasksClipWhatLiesBelowThemToTheirRectangle) {
    RectTransform* viewport = element("Viewport", {0.25f, 0.25f}, {0.75f, 0.75f});
    viewport->gameObject().addComponent<RectMask>();
    // The content is three times the size of the viewport. The viewport spans 0.25 to 0.75 of the
    // screen, so the content runs from -0.25 to 1.25 and would cover the sample at an eighth of
    // the width if nothing clipped it.
    panel("Content", {-1, -1}, {2, 2}, Color::white(), &viewport->transform());
    Pixels img = frame();
    EXPECT_GT(img.at(width / 2, height / 2).r, 0.9f);
    EXPECT_LT(img.at(width / 8, height / 2).r, 0.01f) << "outside the mask";
}

TEST_F(UiRender, TextMeshesStandInTheSceneFacingTheirFront) {
    Camera* cam = addCamera({0, 0, -5});
    auto* plate = GameObject::create("Plate");
    auto* tm = plate->addComponent<TextMesh>();
    tm->text = "OK";
    tm->fontSize = 20;
    tm->color = Color::white();
    auto lit = [](Color c) { return c.r > 0.8f; };
    EXPECT_GT(share(frame(), 50, 30, lit), 0.05f);
    plate->transform().setEulerAngles({0, 180, 0});
    EXPECT_EQ(share(frame(), 50, 30, lit), 0.0f) << "from behind it is not drawn";
    // The plate is turned back to the front first, so that only its layer can keep it from being
    // drawn.
    plate->transform().setEulerAngles({0, 0, 0});
    plate->layer = 8;
    cam->cullingMask = ~(1u << 8);
    EXPECT_EQ(share(frame(), 50, 30, lit), 0.0f) << "off the camera's layers";
    // Nearer geometry hides it.
    cam->cullingMask = ~0u;
    // The quad at z -1 stands between the camera at -5 and the text at 0. The mask lets all layers
    // through again, so the text can only vanish by being hidden, and blue has no red that would
    // count as lit.
    addMesh(Meshes::quad(6, 6), Color::blue(), {0, 0, -1});
    EXPECT_EQ(share(frame(), 50, 30, lit), 0.0f);
}

TEST_F(UiRender, WorldSpaceCanvasesStandInTheSceneBehindNearerThings) {
    addCamera({0, 0, -5});
    auto* plateRt = RectTransform::create("Plate", static_cast<Transform*>(nullptr));
    auto* plate = plateRt->gameObject().addComponent<Canvas>();
    plate->renderMode = RenderMode::WorldSpace;
    // The plate is 100 units wide, and the scale of 0.02 below makes that 2 world units.
    plateRt->setSizeDelta({100, 100});
    plateRt->transform().setPosition(Vec3(0));       // placed on the screen while it was still a screen canvas
    plateRt->transform().setLocalScale(Vec3(0.02f)); // two world units across
    panel("Face", {0, 0}, {1, 1}, Color::green(), &plateRt->transform());
    Pixels img = frame();
    EXPECT_TRUE(near(img.at(width / 2, height / 2), Color::green()));
    EXPECT_TRUE(near(img.at(width / 2 + 40, height / 2), Color::black())) << "only as wide as the plate";
    // This quad is nearer but smaller: half its width over its distance is 0.5 / 4 = 0.125,
    // against 1 / 5 = 0.2 for the plate. It covers the centre and leaves a green rim, where the
    // sample 15 pixels out lies.
    addMesh(Meshes::quad(1, 1), Color::blue(), {0, 0, -1});
    img = frame();
    EXPECT_TRUE(near(img.at(width / 2, height / 2), Color::blue()));
    EXPECT_TRUE(near(img.at(width / 2 + 15, height / 2), Color::green()));
}

TEST_F(RenderTest, MaterialTextureMapsOntoTheMeshTheRightWayUp) {
    // The camera is close enough for samples 10 pixels from the frame's corners to land on the
    // quad.
    addCamera({0, 0, -2.2f});
    GameObject* q = addMesh(Meshes::quad(4, 3), Color::white());
    // The material's colour is white, so the texture's colours arrive unchanged.
    q->getComponent<MeshRenderer>()->material()->texture = quadrants();
    Pixels img = frame();
    EXPECT_TRUE(near(img.at(10, 10), Color::red())) << "upper left";
    EXPECT_TRUE(near(img.at(width - 10, 10), Color::green())) << "upper right";
    EXPECT_TRUE(near(img.at(10, height - 10), Color::blue())) << "lower left";
}

} // namespace
} // namespace spin::test
