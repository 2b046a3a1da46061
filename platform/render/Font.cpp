/*
 * Turns code points into metrics and distance-field glyphs packed in one growing atlas. Metric
 * calls go through info(), which looks a code point up once and caches the result; glyph() adds
 * the costly step, render(), which builds the field, asks reserve() for a place and copies the
 * pixels in. Lookups fill mutable caches even in const methods, so a font shared between threads
 * needs outside locking. Metrics are kept at baseSize and scaled on the way out.
 */
#include "platform/render/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"

namespace spin {

// stb_truetype keeps a pointer into `data` inside `info`, so the bytes must stay unchanged and in
// place as long as the face is used. Holding each Face by unique_ptr keeps its address fixed when
// faces_ grows.
struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1; // font units to atlas pixels at baseSize
    std::string path;
};

namespace {
constexpr int maxAtlasHeight = 4096;

bool readFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}
} // namespace

// Defined here because destroying faces_ needs the complete Face, which the header only declares.
Font::~Font() = default;

std::shared_ptr<Font> Font::load(const std::vector<std::string>& paths) {
    std::shared_ptr<Font> font(new Font());
    for (const std::string& path : paths) {
        auto face = std::make_unique<Face>();
        face->path = path;
        if (!readFile(path, face->data)) {
            Log::error("font '" + path + "' cannot be read; skipped");
            continue;
        }
        const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
            Log::error("font '" + path + "' is not a TrueType font; skipped");
            continue;
        }
        face->scale = stbtt_ScaleForMappingEmToPixels(&face->info, baseSize);
        // The font is named after the first face that loads, which need not be the first path:
        // "/a/b/X.ttf" gives "X.ttf".
        if (font->faces_.empty()) {
            const std::size_t slash = path.find_last_of('/');
            font->name_ = slash == std::string::npos ? path : path.substr(slash + 1);
        }
        font->faces_.push_back(std::move(face));
    }
    if (font->faces_.empty()) return nullptr;
    font->atlas_.assign(static_cast<std::size_t>(font->atlasW_) * static_cast<std::size_t>(font->atlasH_), 0);
    return font;
}

std::shared_ptr<Font> Font::gameFont() {
    // Built on the first call and kept, including a nullptr result, so fonts installed later are
    // not noticed until a restart. Only paths that open are passed on, which spares load() an
    // error line for each absent fallback.
    static std::shared_ptr<Font> font = [] {
        const char* comfortaa = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
        const char* dejavuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        const char* dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        std::vector<std::string> paths;
        for (const char* p : {comfortaa, dejavuBold, dejavu})
            if (std::ifstream(p).good()) paths.emplace_back(p);
        if (paths.empty() || paths.front() != comfortaa)
            Log::error(std::string("font '") + comfortaa + "' is missing (install fonts-comfortaa); using DejaVu Sans");
        auto f = load(paths);
        if (!f) Log::error("no font found (install fonts-comfortaa or fonts-dejavu-core): texts will not show");
        return f;
    }();
    return font;
}

// Marks the entry as known before filling it, so each code point is searched for once, even when
// no face has it. The returned reference stays valid while the font lives: latin_ is a fixed
// array, and unordered_map keeps its elements in place when it rehashes.
Font::Glyph& Font::info(char32_t c) const {
    Glyph* g = nullptr;
    if (c < 256) {
        g = &latin_[c];
        if (latinKnown_[c]) return *g;
        latinKnown_[c] = true;
    } else {
        auto [it, inserted] = others_.try_emplace(c);
        g = &it->second;
        if (!inserted) return *g;
    }
    // The first face that has the code point; '?' of the main face when none has it.
    int faceIndex = -1, index = 0;
    for (std::size_t f = 0; f < faces_.size() && faceIndex < 0; ++f)
        if (int i = stbtt_FindGlyphIndex(&faces_[f]->info, static_cast<int>(c)); i != 0) {
            faceIndex = static_cast<int>(f);
            index = i;
        }
    if (faceIndex < 0) {
        faceIndex = 0;
        // Index 0 is the missing-glyph box; taking it for line breaks and tabs marks them empty
        // below, so no '?' appears for them.
        index = (c == U'\n' || c == U'\r' || c == U'\t') ? 0 : stbtt_FindGlyphIndex(&faces_[0]->info, '?');
    }
    const Face& face = *faces_[static_cast<std::size_t>(faceIndex)];
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face.info, index, &advance, &bearing);
    g->face = faceIndex;
    g->index = index;
    g->advance = static_cast<float>(advance) * face.scale;
    // A tab is four spaces wide, and the other control characters take no width. The nested call
    // ends at once because a space is not a tab.
    if (c == U'\t') g->advance = info(U' ').advance * 4;
    if (c < 0x20 && c != U'\t') g->advance = 0;
    g->empty = index == 0 || stbtt_IsGlyphEmpty(&face.info, index) != 0;
    return *g;
}

float Font::advance(char32_t c, float size) const {
    return info(c).advance * (size / baseSize);
}

float Font::kerning(char32_t a, char32_t b, float size) const {
    const Glyph& ga = info(a);
    const Glyph& gb = info(b);
    // Kerning pairs exist only within one font file, so a main-face letter beside a fallback
    // letter gets none.
    if (ga.face != gb.face) return 0;
    const Face& face = *faces_[static_cast<std::size_t>(ga.face)];
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&face.info, ga.index, gb.index)) * face.scale *
           (size / baseSize);
}

float Font::lineHeight(float size) const {
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&faces_[0]->info, &asc, &desc, &gap);
    // `desc` is negative, so subtracting it adds the part below the baseline: 800, -200 and a gap
    // of 100 give 1100 font units. Only the main face counts, so fallback glyphs do not change the
    // line spacing.
    return static_cast<float>(asc - desc + gap) * faces_[0]->scale * (size / baseSize);
}

float Font::ascent(float size) const {
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&faces_[0]->info, &asc, &desc, &gap);
    return static_cast<float>(asc) * faces_[0]->scale * (size / baseSize);
}

float Font::descent(float size) const {
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&faces_[0]->info, &asc, &desc, &gap);
    return static_cast<float>(desc) * faces_[0]->scale * (size / baseSize);
}

const Font::Glyph& Font::glyph(char32_t c) {
    Glyph& g = info(c);
    if (!g.rendered) render(g);
    return g;
}

void Font::prewarm(char32_t first, char32_t last) {
    for (char32_t c = first; c <= last; ++c) glyph(c);
}

// Places glyphs left to right on a shelf as tall as its tallest glyph, then starts a new shelf
// below. With shelfY_ at 230 and a height of 256, a glyph 40 high needs 270 rows, so the atlas
// doubles to 512. Returns false when the glyph is wider than the atlas or the doubling would pass
// maxAtlasHeight.
bool Font::reserve(int w, int h, int& x, int& y) {
    if (w > atlasW_) return false;
    if (shelfX_ + w > atlasW_) { // next shelf
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    while (shelfY_ + h > atlasH_) {
        if (atlasH_ * 2 > maxAtlasHeight) return false;
        atlasH_ *= 2; // rows are appended below: glyphs already placed keep their pixels
        atlas_.resize(static_cast<std::size_t>(atlasW_) * static_cast<std::size_t>(atlasH_), 0);
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

void Font::render(Glyph& g) {
    // Set before anything can fail, so a glyph that cannot be built or placed is not tried again
    // on every draw.
    g.rendered = true;
    if (g.empty) return;
    const Face& face = *faces_[static_cast<std::size_t>(g.face)];
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&face.info, face.scale, g.index, padding, onEdge, distanceScale, &w, &h, &xoff, &yoff);
    if (!sdf) {
        g.empty = true;
        return;
    }
    int x = 0, y = 0;
    if (!reserve(w + 1, h + 1, x, y)) { // one pixel apart so bilinear sampling does not bleed
        static bool told = false;
        if (!told) Log::error("font atlas of '" + name_ + "' is full: further new glyphs will not show");
        told = true;
        g.empty = true;
        stbtt_FreeSDF(sdf, nullptr);
        return;
    }
    for (int row = 0; row < h; ++row)
        std::memcpy(&atlas_[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(atlasW_) +
                            static_cast<std::size_t>(x)],
                    sdf + static_cast<std::ptrdiff_t>(row) * w, static_cast<std::size_t>(w));
    stbtt_FreeSDF(sdf, nullptr);
    g.x = x;
    g.y = y;
    g.size = Vec2(static_cast<float>(w), static_cast<float>(h));
    // stb_truetype measures y downwards and the quad wants it upwards: a yoff of -40 puts the top
    // 40 pixels above the baseline.
    g.offset = Vec2(static_cast<float>(xoff), static_cast<float>(-yoff));
    // Tells fontAtlas() that its texture is out of date.
    ++atlasVersion_;
}

} // namespace spin
