#pragma once
// Glyphs from a TrueType face, as a signed-distance atlas built with
// stb_truetype. One atlas serves every size: each glyph is rendered once at
// `baseSize` pixels per em, and the shader cuts its edge at the distance 0.5
// at whatever size it is drawn, which also gives outlines for free.
//
// The atlas holds no GL: the renderer uploads `atlas()` when `atlasVersion()`
// changed. Metrics are read without rendering a glyph, so headless layout can
// use the real face at no cost. Code points the face lacks come from the
// fallback faces, then show as '?'.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/Math.h"
#include "platform/ui/FontMetrics.h"

namespace spin {

class Font : public FontMetrics {
public:
    static constexpr float baseSize = 48; // pixels per em of the atlas glyphs
    static constexpr int padding = 8;     // atlas pixels of distance field around each glyph
    static constexpr int onEdge = 128;    // atlas value on the glyph's edge
    // Atlas value change per atlas pixel away from the edge: the field runs
    // out `padding` pixels outside the glyph.
    static constexpr float distanceScale = static_cast<float>(onEdge) / padding;

    struct Glyph {
        float advance = 0; // pen advance at baseSize
        Vec2 offset{0};    // top-left of the quad from the pen on the baseline, y up, at baseSize
        Vec2 size{0};      // quad size at baseSize
        int x = 0, y = 0;  // top-left in the atlas, pixels
        int face = 0;
        int index = 0; // glyph index in its face
        bool rendered = false;
        bool empty = true; // nothing to draw (space)
    };

    // Loads the faces in order (the first is the main face, the rest fill in
    // missing code points). Files that cannot be read or parsed are skipped
    // with one log line each; nullptr when none loads.
    static std::shared_ptr<Font> load(const std::vector<std::string>& paths);
    // The game's face: Comfortaa Bold, with DejaVu Sans behind it.
    static std::shared_ptr<Font> gameFont();
    ~Font() override;

    // Metrics at `size` pixels per em.
    float advance(char32_t c, float size) const override;
    float kerning(char32_t a, char32_t b, float size) const override;
    float lineHeight(float size) const override;
    float ascent(float size) const override;
    float descent(float size) const; // negative: below the baseline

    // The glyph of a code point with its place in the atlas, rendered now if new.
    // Rendering a glyph's distance field costs about a millisecond or two.
    const Glyph& glyph(char32_t c);
    // Renders the glyphs of every code point from `first` to `last` now (start-up),
    // so that play never waits for them.
    void prewarm(char32_t first, char32_t last);

    int atlasWidth() const { return atlasW_; }
    int atlasHeight() const { return atlasH_; }
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }
    std::uint64_t atlasVersion() const { return atlasVersion_; }
    // The renderer's texture for the atlas.
    mutable std::shared_ptr<void> gpu;
    mutable std::uint64_t gpuVersion = 0;

    const std::string& name() const { return name_; }

private:
    Font() = default;
    struct Face;
    Glyph& info(char32_t c) const; // metrics only
    void render(Glyph& g);
    bool reserve(int w, int h, int& x, int& y);

    std::vector<std::unique_ptr<Face>> faces_;
    std::string name_;
    mutable std::array<Glyph, 256> latin_{};
    mutable std::array<bool, 256> latinKnown_{};
    mutable std::unordered_map<char32_t, Glyph> others_;
    std::vector<std::uint8_t> atlas_;
    int atlasW_ = 1024, atlasH_ = 256;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    std::uint64_t atlasVersion_ = 1;
};

} // namespace spin
