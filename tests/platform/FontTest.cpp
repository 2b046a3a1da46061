// The game's font: real metrics, glyphs rendered into the distance atlas.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/core/Log.h"
#include "platform/render/Font.h"

namespace spin {
namespace {

TEST(GameFont, MetricsComeFromTheRealFaceAndScaleWithSize) {
    auto font = Font::gameFont();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->name(), "Comfortaa-Bold.ttf");
    EXPECT_GT(font->advance(U'W', 48), font->advance(U'i', 48));
    EXPECT_NEAR(font->advance(U'W', 96), 2 * font->advance(U'W', 48), 1e-3f);
    EXPECT_GT(font->ascent(48), 30.0f);
    EXPECT_LT(font->descent(48), 0.0f);
    EXPECT_GE(font->lineHeight(48), font->ascent(48) - font->descent(48) - 1e-3f);
    EXPECT_EQ(font->advance(U'\n', 48), 0);
}

TEST(GameFont, GlyphsAreDistanceFieldsInsideOutAroundTheEdge) {
    auto font = Font::gameFont();
    ASSERT_TRUE(font);
    const Font::Glyph& l = font->glyph(U'l');
    ASSERT_FALSE(l.empty);
    ASSERT_TRUE(l.rendered);
    // The stem of an 'l' crosses the middle row of its box: inside reads
    // above the edge value, the padding around it below.
    const int row = l.y + static_cast<int>(l.size.y) / 2;
    int maxInside = 0;
    for (int x = l.x; x < l.x + static_cast<int>(l.size.x); ++x)
        maxInside = std::max<int>(maxInside, font->atlas()[static_cast<std::size_t>(row * font->atlasWidth() + x)]);
    EXPECT_GT(maxInside, Font::onEdge + 20);
    EXPECT_LT(font->atlas()[static_cast<std::size_t>(row * font->atlasWidth() + l.x)], Font::onEdge - 40);
    EXPECT_TRUE(font->glyph(U' ').empty) << "a space has nothing to draw";
}

TEST(GameFont, MissingCodePointsComeFromTheFallbackFaceOrShowAsQuestionMarks) {
    auto font = Font::gameFont();
    ASSERT_TRUE(font);
    const Font::Glyph& heart = font->glyph(U'\u2665'); // DejaVu has a heart, Comfortaa does not
    EXPECT_GT(heart.face, 0);
    EXPECT_FALSE(heart.empty);
    const Font::Glyph& unknown = font->glyph(U'\uE123'); // private use: no face has it
    EXPECT_EQ(unknown.face, 0);
    EXPECT_EQ(font->advance(U'\uE123', 48), font->advance(U'?', 48));
}

TEST(GameFont, UnreadableFilesAreSkippedWithOneLineEach) {
    LogCapture log;
    Log::setQuiet(true);
    auto none = Font::load({"/nonexistent/font.ttf", "/etc/hostname"});
    Log::setQuiet(false);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(log.errorCount(), 2);
    EXPECT_TRUE(log.contains("/nonexistent/font.ttf"));
}

} // namespace
} // namespace spin
