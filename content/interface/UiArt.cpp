#include "content/interface/UiArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <system_error>

#include "platform/core/WorkPool.h"

namespace spin::uiart {

namespace {

// --- Distance functions (negative inside), in the units of their arguments ---

float sdRoundBox(Vec2 p, Vec2 half, float r) {
    const Vec2 q = glm::abs(p) - half + Vec2(r);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float sdCircle(Vec2 p, float r) {
    return glm::length(p) - r;
}

float sdCapsule(Vec2 p, Vec2 a, Vec2 b, float r) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = math::clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
    return glm::length(pa - ba * h) - r;
}

float cross2(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

float sdTriangle(Vec2 p, Vec2 p0, Vec2 p1, Vec2 p2) {
    const Vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    const Vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    const Vec2 pq0 = v0 - e0 * math::clamp01(glm::dot(v0, e0) / glm::dot(e0, e0));
    const Vec2 pq1 = v1 - e1 * math::clamp01(glm::dot(v1, e1) / glm::dot(e1, e1));
    const Vec2 pq2 = v2 - e2 * math::clamp01(glm::dot(v2, e2) / glm::dot(e2, e2));
    const float s = cross2(e0, e2) > 0 ? 1.0f : -1.0f;
    const float d = std::min({glm::dot(pq0, pq0), glm::dot(pq1, pq1), glm::dot(pq2, pq2)});
    const float side = std::min({s * cross2(v0, e0), s * cross2(v1, e1), s * cross2(v2, e2)});
    return -std::sqrt(d) * (side > 0 ? 1.0f : -1.0f);
}

float sdStar5(Vec2 p, float r, float rf) {
    const Vec2 k1(0.809016994f, -0.587785252f);
    const Vec2 k2(-k1.x, k1.y);
    p.x = std::fabs(p.x);
    p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
    p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
    p.x = std::fabs(p.x);
    p.y -= r;
    const Vec2 ba = rf * Vec2(-k1.y, k1.x) - Vec2(0, 1);
    const float h = math::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, r);
    return glm::length(p - ba * h) * (p.y * ba.x - p.x * ba.y > 0 ? 1.0f : -1.0f);
}

// An arc of radius ra and thickness rb, opening `aperture` radians either side of +y.
float sdArc(Vec2 p, float aperture, float ra, float rb) {
    const Vec2 sc(std::sin(aperture), std::cos(aperture));
    p.x = std::fabs(p.x);
    return (sc.y * p.x > sc.x * p.y ? glm::length(p - sc * ra) : std::fabs(glm::length(p) - ra)) - rb;
}

Vec2 rotate(Vec2 p, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// --- Icons, in a square of -1..1 with y up --------------------------------------

float iconDistance(Icon which, Vec2 p) {
    switch (which) {
    case Icon::Play: return sdTriangle(p, {-0.42f, 0.62f}, {-0.42f, -0.62f}, {0.62f, 0}) - 0.06f;
    case Icon::Pause:
        return std::min(sdRoundBox(p - Vec2(-0.3f, 0), {0.15f, 0.6f}, 0.07f),
                        sdRoundBox(p - Vec2(0.3f, 0), {0.15f, 0.6f}, 0.07f));
    case Icon::Home: {
        const float roof = sdTriangle(p, {-0.82f, 0.08f}, {0.82f, 0.08f}, {0, 0.8f}) - 0.04f;
        const float body = sdRoundBox(p - Vec2(0, -0.32f), {0.55f, 0.42f}, 0.06f);
        const float door = sdRoundBox(p - Vec2(0, -0.5f), {0.15f, 0.26f}, 0.05f);
        return std::max(std::min(roof, body), -door);
    }
    case Icon::Restart: {
        // An arc with its gap at the upper right and an arrowhead at its top end.
        const float arc = sdArc(rotate(p, -2.618f), 2.6f, 0.56f, 0.13f);
        const float head = sdTriangle(p, {0.28f, 0.56f}, {-0.1f, 0.9f}, {-0.1f, 0.22f});
        return std::min(arc, head);
    }
    case Icon::Next:
        return std::min(sdTriangle(p, {-0.6f, 0.6f}, {-0.6f, -0.6f}, {0.32f, 0}) - 0.05f,
                        sdRoundBox(p - Vec2(0.5f, 0), {0.11f, 0.6f}, 0.05f));
    case Icon::Video:
        return std::min(sdRoundBox(p - Vec2(-0.18f, 0), {0.52f, 0.4f}, 0.12f),
                        sdTriangle(p, {0.28f, 0}, {0.85f, 0.4f}, {0.85f, -0.4f}) - 0.03f);
    case Icon::Coin: {
        const float groove = std::fabs(glm::length(p) - 0.68f) - 0.05f;
        return std::max(sdCircle(p, 0.9f), -groove);
    }
    case Icon::Crown: {
        float d = sdRoundBox(p - Vec2(0, -0.5f), {0.72f, 0.14f}, 0.05f);
        d = std::min(d, sdRoundBox(p - Vec2(0, -0.18f), {0.66f, 0.2f}, 0.02f));
        d = std::min(d, sdTriangle(p, {-0.66f, -0.1f}, {-0.15f, -0.1f}, {-0.7f, 0.5f}));
        d = std::min(d, sdTriangle(p, {-0.34f, -0.1f}, {0.34f, -0.1f}, {0, 0.62f}));
        d = std::min(d, sdTriangle(p, {0.15f, -0.1f}, {0.66f, -0.1f}, {0.7f, 0.5f}));
        d = std::min({d, sdCircle(p - Vec2(-0.7f, 0.56f), 0.11f), sdCircle(p - Vec2(0, 0.7f), 0.11f),
                      sdCircle(p - Vec2(0.7f, 0.56f), 0.11f)});
        return d;
    }
    case Icon::Hand: {
        float d = sdCapsule(p, {-0.12f, -0.2f}, {-0.12f, 0.72f}, 0.15f);            // pointing finger
        d = std::min(d, sdRoundBox(p - Vec2(0.1f, -0.46f), {0.36f, 0.32f}, 0.16f)); // palm
        d = std::min(d, sdCapsule(p, {-0.28f, -0.52f}, {-0.56f, -0.18f}, 0.12f));   // thumb
        for (float x : {0.1f, 0.27f, 0.42f}) d = std::min(d, sdCapsule(p, {x, -0.3f}, {x, -0.08f}, 0.1f));
        return d;
    }
    case Icon::Star: return sdStar5(p - Vec2(0, -0.06f), 0.95f, 0.48f) - 0.04f;
    case Icon::Gear: {
        float d = sdCircle(p, 0.62f);
        for (int i = 0; i < 8; ++i) // eight teeth
            d = std::min(
                d, sdRoundBox(rotate(p, static_cast<float>(i) * 0.785398f) - Vec2(0, 0.74f), {0.14f, 0.18f}, 0.05f));
        return std::max(d, -sdCircle(p, 0.26f));
    }
    case Icon::Lock: {
        // A body with a keyhole, under a shackle.
        const float body = sdRoundBox(p - Vec2(0, -0.32f), {0.62f, 0.48f}, 0.12f);
        const float shackle = sdArc(p - Vec2(0, 0.2f), 1.5708f, 0.38f, 0.11f);
        const float legs = std::min(sdRoundBox(p - Vec2(-0.38f, 0.08f), {0.11f, 0.14f}, 0.0f),
                                    sdRoundBox(p - Vec2(0.38f, 0.08f), {0.11f, 0.14f}, 0.0f));
        const float hole =
            std::min(sdCircle(p - Vec2(0, -0.22f), 0.13f), sdRoundBox(p - Vec2(0, -0.4f), {0.05f, 0.16f}, 0.02f));
        return std::max(std::min({body, shackle, legs}), -hole);
    }
    }
    return 1;
}

// The byte std::lround(255 * v) gives for v in 0..1, without its call on
// every pixel: adding the half is exact in double.
std::uint8_t toByte(float v) {
    const float f = 255 * v;
    return static_cast<std::uint8_t>(std::floor(static_cast<double>(f) + 0.5));
}

// The alpha byte of a pixel at distance d (in pixels) from an edge.
std::uint8_t coverByte(float d) {
    const float cover = math::clamp01(0.5f - d);
    return cover >= 1 ? 255 : cover <= 0 ? 0 : toByte(cover);
}

// Pictures of at least this many pixels are baked on a worker thread.
constexpr int backgroundPixels = 64 * 64;

// A picture of w x h pixels whose pixels `fill` writes into its (sized) rgba.
// A big one is filled on a worker while the scene goes on being built: the
// picture says so in pixelsPending, and whoever reads the pixels (the
// renderer's upload, a tinted copy) waits for them first.
template <class Fill>
TextureHandle bakePicture(const std::string& name, int w, int h, Fill fill) {
    auto tex = std::make_shared<UiTexture>();
    tex->name = name;
    tex->width = w;
    tex->height = h;
    tex->version = 1;
    UiTexture* target = tex.get(); // the texture outlives the work: its destructor waits for it
    const auto work = [target, fill] {
        target->rgba.resize(static_cast<std::size_t>(target->width) * static_cast<std::size_t>(target->height) * 4);
        fill(target->rgba.data());
    };
    if (bakeWhenRead) {
        tex->pixelsPending = std::async(std::launch::deferred, work).share(); // the first reader paints it
        return tex;
    }
    if (w * h < backgroundPixels) {
        work();
        return tex;
    }
    tex->pixelsPending = WorkPool::submit(work);
    return tex;
}

// The grey of row y: 1 at the top, bottomShade at the bottom.
std::uint8_t rowGrey(int y, int h, float bottomShade) {
    const float shade = 1 + (bottomShade - 1) * (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
    return static_cast<std::uint8_t>(std::lround(255 * shade));
}

void setPixel(std::uint8_t* px, std::uint8_t grey, std::uint8_t alpha) {
    px[0] = px[1] = px[2] = grey;
    px[3] = alpha;
}

// A white picture whose alpha is the coverage of a distance field given in
// pixels. The field is a template argument so that it inlines into the pixel
// loop: a call per pixel made the pictures most of the first scene's build.
template <class Distance>
TextureHandle bake(const std::string& name, int w, int h, float bottomShade, Distance distancePx) {
    return bakePicture(name, w, h, [w, h, bottomShade, distancePx](std::uint8_t* px) {
        for (int y = 0; y < h; ++y) {
            const std::uint8_t grey = rowGrey(y, h, bottomShade);
            for (int x = 0; x < w; ++x, px += 4)
                setPixel(px, grey, coverByte(distancePx(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)));
        }
    });
}

// A rounded box baked row by row. Between the corners' columns a row's field
// is one value (only the row's distance counts there), so the middle of each
// row is filled with it; the columns at either end get the whole field. The
// test for the middle makes the very sums sdRoundBox makes, and it holds on
// one unbroken run of columns, so every pixel gets the value it would get on
// its own.
void fillRoundBox(std::uint8_t* rgba, int w, int h, float bottomShade, Vec2 half, float radius) {
    const Vec2 inner = half - Vec2(1);
    const auto columnQ = [&](int x) { return std::fabs(static_cast<float>(x) + 0.5f - half.x) - inner.x + radius; };
    for (int y = 0; y < h; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        const std::uint8_t grey = rowGrey(y, h, bottomShade);
        const float rowQ = std::fabs(py - half.y) - inner.y + radius;
        const float limit = std::min(rowQ, 0.0f);
        // What sdRoundBox gives wherever the column's term is at most `limit`.
        const std::uint8_t middle = coverByte(glm::length(Vec2(0, std::max(rowQ, 0.0f))) + limit - radius);
        int left = 0, right = w; // the middle run is [left, right)
        while (left < w && columnQ(left) > limit) ++left;
        while (right > left && columnQ(right - 1) > limit) --right;
        std::uint8_t* row = rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
        for (int x = 0; x < w; ++x) {
            if (x == left) {
                for (; x < right; ++x) setPixel(row + static_cast<std::size_t>(x) * 4, grey, middle);
                if (x == w) break;
            }
            setPixel(row + static_cast<std::size_t>(x) * 4, grey,
                     coverByte(sdRoundBox(Vec2(static_cast<float>(x) + 0.5f, py) - half, inner, radius)));
        }
    }
}

SpriteHandle spriteOf(const TextureHandle& tex, Vec2 naturalSize) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = tex->name;
    sprite->texture = tex;
    sprite->size = naturalSize;
    return sprite;
}

// Pictures live for the process: scenes are rebuilt often and share them.
std::map<std::string, SpriteHandle>& cache() {
    static std::map<std::string, SpriteHandle> pictures;
    return pictures;
}

template <class Make>
SpriteHandle cached(const std::string& key, Make make) {
    auto& c = cache();
    if (auto it = c.find(key); it != c.end()) return it->second;
    SpriteHandle s = make();
    c.emplace(key, s);
    return s;
}

} // namespace

SpriteHandle roundedRect(int w, int h, float radius, float bottomShade) {
    w = std::max(w, 2);
    h = std::max(h, 2);
    const std::string key = "rect" + std::to_string(w) + "x" + std::to_string(h) + "r" +
                            std::to_string(std::lround(radius)) + "s" + std::to_string(std::lround(bottomShade * 100));
    return cached(key, [&] {
        // Big panels are baked at half size; linear filtering keeps their edges smooth.
        const float k = std::max(w, h) > 512 ? 0.5f : 1.0f;
        const int tw = std::max(2, static_cast<int>(std::lround(static_cast<float>(w) * k)));
        const int th = std::max(2, static_cast<int>(std::lround(static_cast<float>(h) * k)));
        const Vec2 half(static_cast<float>(tw) / 2, static_cast<float>(th) / 2);
        const float r = std::min(radius * k, std::min(half.x, half.y));
        auto tex =
            bakePicture(key, tw, th, [=](std::uint8_t* rgba) { fillRoundBox(rgba, tw, th, bottomShade, half, r); });
        return spriteOf(tex, {static_cast<float>(w), static_cast<float>(h)});
    });
}

SpriteHandle disc(int size) {
    size = std::max(size, 2);
    const std::string key = "disc" + std::to_string(size);
    return cached(key, [&] {
        const float c = static_cast<float>(size) / 2;
        auto tex = bake(key, size, size, 1, [c](float x, float y) { return sdCircle(Vec2(x - c, y - c), c - 1); });
        return spriteOf(tex, {static_cast<float>(size), static_cast<float>(size)});
    });
}

SpriteHandle icon(Icon which, int size) {
    size = std::max(size, 8);
    const std::string key = "icon" + std::to_string(static_cast<int>(which)) + "_" + std::to_string(size);
    return cached(key, [&] {
        const float half = static_cast<float>(size) / 2;
        auto tex = bake(key, size, size, 1, [which, half](float x, float y) {
            // Rows run from the top, the icon's y from the bottom.
            const Vec2 p((x - half) / half, (half - y) / half);
            return iconDistance(which, p) * half;
        });
        return spriteOf(tex, {static_cast<float>(size), static_cast<float>(size)});
    });
}

TextureHandle appIcon(int size) {
    size = std::max(size, 8);
    auto tex = std::make_shared<UiTexture>();
    tex->name = "appIcon" + std::to_string(size);
    tex->width = tex->height = size;
    tex->rgba.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    const float px = 2.0f / static_cast<float>(size); // one pixel in the unit square's coordinates
    // Layers from the back: tile, motion arcs, the top's cone, rim band, stem.
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Vec2 p((static_cast<float>(x) + 0.5f) * px - 1, 1 - (static_cast<float>(y) + 0.5f) * px);
            const auto cover = [&](float d) { return math::clamp01(0.5f - d / px); };
            const float tile = cover(sdRoundBox(p, {0.96f, 0.96f}, 0.3f));
            Vec4 c = glm::mix(Vec4(colors::sky.r, colors::sky.g, colors::sky.b, 1),
                              Vec4(colors::grape.r, colors::grape.g, colors::grape.b, 1), math::clamp01((1 - p.y) / 2));
            c.w = tile;
            const auto over = [&](Color col, float a) {
                const Vec3 rgb = glm::mix(Vec3(c), Vec3(col.r, col.g, col.b), a);
                c = Vec4(rgb, std::max(c.w, a));
            };
            over(colors::cream, 0.55f * cover(sdArc(p - Vec2(0, 0.02f), 1.2f, 0.72f, 0.04f)));
            const Vec2 q = p - Vec2(0, -0.05f);
            over(colors::berry, cover(sdTriangle(q, {-0.55f, 0.12f}, {0.55f, 0.12f}, {0, -0.72f}) - 0.06f));
            over(colors::tangerine, cover(sdRoundBox(q - Vec2(0, 0.2f), {0.52f, 0.2f}, 0.18f)));
            over(colors::lemon, cover(sdRoundBox(q - Vec2(0, 0.12f), {0.62f, 0.06f}, 0.05f)));
            over(colors::cream, cover(sdRoundBox(q - Vec2(0, 0.55f), {0.07f, 0.2f}, 0.06f)));
            std::uint8_t* out = &tex->rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                                            static_cast<std::size_t>(x)) *
                                           4];
            for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(std::lround(255 * math::clamp01(c[i])));
        }
    }
    tex->version = 1;
    return tex;
}

// The colour is baked in so that the image's own colour can still tint it
// (white shows it as drawn, grey dims it); keeping the copies means a scene
// load makes and uploads none.
SpriteHandle tinted(const SpriteHandle& white, Color color) {
    static std::map<std::pair<const Sprite*, std::uint32_t>, SpriteHandle> made;
    const auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    const std::pair<const Sprite*, std::uint32_t> key{white.get(),
                                                      byte(color.r) << 16 | byte(color.g) << 8 | byte(color.b)};
    if (auto it = made.find(key); it != made.end()) return it->second;
    const TextureHandle source = white->texture;
    auto tex = std::make_shared<UiTexture>();
    tex->name = source->name;
    tex->width = source->width;
    tex->height = source->height;
    tex->version = source->version;
    auto paint = [target = tex.get(), source, color] {
        source->waitForPixels();
        target->rgba = source->rgba;
        for (std::size_t i = 0; i + 3 < target->rgba.size(); i += 4) {
            target->rgba[i] = static_cast<std::uint8_t>(target->rgba[i] * color.r);
            target->rgba[i + 1] = static_cast<std::uint8_t>(target->rgba[i + 1] * color.g);
            target->rgba[i + 2] = static_cast<std::uint8_t>(target->rgba[i + 2] * color.b);
        }
    };
    if (bakeWhenRead)
        tex->pixelsPending = std::async(std::launch::deferred, std::move(paint)).share();
    else
        paint();
    auto sprite = std::make_shared<Sprite>(*white);
    sprite->texture = tex;
    made.emplace(key, sprite);
    return sprite;
}

} // namespace spin::uiart
