#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/interface/UiArt.h"

using namespace spin;

namespace {
// A rounded box's field evaluated on its own at every pixel: what the baked
// picture must hold whatever shortcut the baking takes.
float roundBox(Vec2 p, Vec2 half, float r) {
    const Vec2 q = glm::abs(p) - half + Vec2(r);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
} // namespace

TEST(UiArt, RoundedRectsHoldTheFieldOfEveryPixel) {
    struct Case {
        int w, h;
        float radius, shade;
    };
    // Wide, tall, a radius past half the height, odd sizes, and a panel big
    // enough to be baked at half size.
    for (const Case& c : {Case{120, 60, 20, 1}, Case{60, 200, 16, 0.8f}, Case{300, 90, 200, 1},
                          Case{37, 23, 5.5f, 0.82f}, Case{981, 1203, 64, 1}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " r" << c.radius);
        const SpriteHandle sprite = uiart::roundedRect(c.w, c.h, c.radius, c.shade);
        ASSERT_TRUE(sprite && sprite->texture);
        const UiTexture& tex = *sprite->texture;
        tex.waitForPixels();
        const float k = std::max(c.w, c.h) > 512 ? 0.5f : 1.0f;
        ASSERT_EQ(tex.width, std::lround(static_cast<float>(c.w) * k));
        ASSERT_EQ(tex.height, std::lround(static_cast<float>(c.h) * k));
        const Vec2 half(static_cast<float>(tex.width) / 2, static_cast<float>(tex.height) / 2);
        const float r = std::min(c.radius * k, std::min(half.x, half.y));
        int wrong = 0, partial = 0;
        for (int y = 0; y < tex.height; ++y) {
            for (int x = 0; x < tex.width; ++x) {
                const float d = roundBox(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - half,
                                         half - Vec2(1), r);
                const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                const auto alpha = static_cast<std::uint8_t>(std::lround(255 * cover));
                const std::uint8_t got = tex.rgba[(static_cast<std::size_t>(y) * tex.width + x) * 4 + 3];
                wrong += got != alpha;
                partial += alpha > 0 && alpha < 255;
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(partial, 0) << "the edges are antialiased";
    }
}

// In a run that draws nothing, pictures are painted when first read: nothing
// before, then the picture's own field (and a tinted copy, its white picture
// times the colour).
TEST(UiArt, PicturesBakedWhenReadArePaintedByTheirFirstReader) {
    struct Restore {
        ~Restore() { uiart::bakeWhenRead = false; }
    } restore;
    uiart::bakeWhenRead = true;
    const SpriteHandle white = uiart::roundedRect(73, 45, 7, 1);
    const Color colour(1, 0.5f, 0.25f, 1);
    const SpriteHandle tint = uiart::tinted(white, colour);
    EXPECT_TRUE(white->texture->rgba.empty());
    EXPECT_TRUE(tint->texture->rgba.empty());
    EXPECT_EQ(tint->texture->width, 73);
    tint->texture->waitForPixels(); // reading the copy paints its white picture first
    ASSERT_FALSE(white->texture->rgba.empty());
    white->texture->waitForPixels();
    const UiTexture& tex = *white->texture;
    ASSERT_EQ(tex.rgba.size(), 73u * 45u * 4u);
    ASSERT_EQ(tint->texture->rgba.size(), tex.rgba.size());
    const Vec2 half(36.5f, 22.5f);
    int wrong = 0;
    for (int y = 0; y < tex.height; ++y)
        for (int x = 0; x < tex.width; ++x) {
            const float d =
                roundBox(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - half, half - Vec2(1), 7);
            const auto alpha = static_cast<std::uint8_t>(std::lround(255 * std::clamp(0.5f - d, 0.0f, 1.0f)));
            const std::size_t i = (static_cast<std::size_t>(y) * tex.width + x) * 4;
            wrong += tex.rgba[i + 3] != alpha;
            wrong += tint->texture->rgba[i + 1] != static_cast<std::uint8_t>(tex.rgba[i + 1] * colour.g);
            wrong += tint->texture->rgba[i + 3] != tex.rgba[i + 3];
        }
    EXPECT_EQ(wrong, 0);
}
