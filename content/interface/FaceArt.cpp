/*
 * Paints cartoon faces in code and hands them out as textures, sprites and materials. A request is
 * looked up by a key made of expression, skin and size; on a miss the texture goes into the cache
 * at once and its pixels are painted by a pool worker or, in the deferred mode, when first waited
 * for. Shapes are laid one over another in a premultiplied float buffer, so the drawing order
 * decides what shows, and become bytes at the end. Sprites and materials draw on the same cached
 * textures, so a face used both ways is painted once.
 */
#include "content/interface/FaceArt.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <tuple>

#include "content/interface/UiArt.h"
#include "platform/core/WorkPool.h"

namespace spin::faceart {
namespace {

// A small painter over an RGBA buffer with coverage-based antialiasing.
class Canvas {
public:
    // Starts fully transparent, so whatever no shape covers stays see-through in the picture.
    explicit Canvas(int size) : n_(size), px_(static_cast<std::size_t>(size * size), Vec4(0)) {}

    // Every shape works in a 0..1 square, y down.
    void disc(Vec2 c, float r, Color col) {
        paint(c - Vec2(r), c + Vec2(r), col, [&](Vec2 p) { return math::length(Vec3(p - c, 0)) - r; });
    }
    // The stroke is centred on radius r and w is half its width: r 0.44 with w 0.025 fills from
    // 0.415 to 0.465.
    void ring(Vec2 c, float r, float w, Color col) {
        paint(c - Vec2(r + w), c + Vec2(r + w), col,
              [&](Vec2 p) { return std::fabs(math::length(Vec3(p - c, 0)) - r) - w; });
    }
    // A stroke with round ends: h is the nearest point's place along the segment, held to 0..1,
    // and w is half the width. The floor under the divisor keeps a line whose ends coincide from
    // dividing zero by zero; it becomes a dot.
    void line(Vec2 a, Vec2 b, float w, Color col) {
        paint(glm::min(a, b) - Vec2(w), glm::max(a, b) + Vec2(w), col, [&](Vec2 p) {
            const Vec2 pa = p - a, ba = b - a;
            const float h = math::clamp01(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-8f));
            return glm::length(pa - ba * h) - w;
        });
    }
    // An arc of a circle from angle a0 to a1 (radians, 0 = right, clockwise as y grows down).
    void arc(Vec2 c, float r, float a0, float a1, float w, Color col) {
        // Straight strokes stand in for the curve, and their round ends close the joints. They
        // overlap there, so a translucent colour would come out denser at each joint; the faces
        // below pass opaque ink.
        const int steps = 18;
        Vec2 prev = c + r * Vec2(std::cos(a0), std::sin(a0));
        for (int i = 1; i <= steps; ++i) {
            const float a = a0 + (a1 - a0) * static_cast<float>(i) / steps;
            const Vec2 next = c + r * Vec2(std::cos(a), std::sin(a));
            line(prev, next, w, col);
            prev = next;
        }
    }
    // A filled half disc below (down = true) or above the centre line.
    void halfDisc(Vec2 c, float r, bool down, Color col) {
        paint(c - Vec2(r), c + Vec2(r), col, [&](Vec2 p) {
            const float d = math::length(Vec3(p - c, 0)) - r;
            // Negative on the wanted side of the centre line. The larger of the two distances is
            // negative only where the circle and that side agree, which cuts the disc in half.
            const float side = down ? c.y - p.y : p.y - c.y;
            return std::max(d, side);
        });
    }

    // Writes the painting into the picture's pixels.
    void finish(UiTexture* tex) const {
        tex->rgba.resize(static_cast<std::size_t>(n_ * n_ * 4));
        for (std::size_t i = 0; i < px_.size(); ++i) {
            // A lone blush pixel, for example, holds red 0.45 with alpha 0.45; the division gives
            // back red 1.0, written as 255.
            const Vec4 c = px_[i];
            const float a = c.w;
            // Straight alpha out of the premultiplied working colour.
            const Vec3 rgb = a > 1e-5f ? Vec3(c.x, c.y, c.z) / a : Vec3(0);
            for (int k = 0; k < 3; ++k)
                tex->rgba[i * 4 + static_cast<std::size_t>(k)] =
                    static_cast<std::uint8_t>(std::lround(math::clamp01(rgb[k]) * 255));
            tex->rgba[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(math::clamp01(a) * 255));
        }
    }

private:
    // Blends a colour wherever the signed distance `sdf` (negative inside, in units of the square)
    // reaches. lo and hi bound the pixels visited, so a box smaller than its shape would clip it.
    // The box grows by a pixel to make room for the soft edge and is cut to the buffer, so a shape
    // may run over the border.
    template <class F>
    void paint(Vec2 lo, Vec2 hi, Color col, F&& sdf) {
        const float px = 1.0f / static_cast<float>(n_);
        const int x0 = std::max(0, static_cast<int>((lo.x - px) * n_)),
                  x1 = std::min(n_ - 1, static_cast<int>((hi.x + px) * n_) + 1);
        const int y0 = std::max(0, static_cast<int>((lo.y - px) * n_)),
                  y1 = std::min(n_ - 1, static_cast<int>((hi.y + px) * n_) + 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const Vec2 p((static_cast<float>(x) + 0.5f) * px, (static_cast<float>(y) + 0.5f) * px);
                // Coverage falls from 1 to 0 across one pixel: half a pixel inside the edge gives
                // 1, on the edge 0.5, half a pixel outside 0.
                const float cover = math::clamp01(0.5f - sdf(p) / px) * col.a;
                if (cover <= 0) continue;
                Vec4& d = px_[static_cast<std::size_t>(y * n_ + x)];
                // Source over what is there, both premultiplied: blush at alpha 0.45 on opaque
                // skin gives 0.45 + 1 * 0.55 = 1, so the face stays opaque.
                d = Vec4(col.r * cover, col.g * cover, col.b * cover, cover) + d * (1 - cover);
            }
    }
    int n_;
    std::vector<Vec4> px_;
};

const Color ink(0.16f, 0.10f, 0.24f, 1);
const Color white(1, 1, 1, 1);
const Color mouthRed(0.78f, 0.12f, 0.22f, 1);
const Color tongue(1.0f, 0.45f, 0.55f, 1);
const Color blush(1.0f, 0.45f, 0.5f, 0.45f);
const Color sweat(0.45f, 0.8f, 1.0f, 1);
constexpr float pi = 3.14159265f;

// `look` moves the pupil and its glint sideways, positive to the right, while the whites stay put.
// The whites go first, since each later shape covers what lies under it.
void eyes(Canvas& c, float look = 0) {
    for (float x : {0.36f, 0.64f}) {
        c.disc({x, 0.42f}, 0.085f, white);
        c.ring({x, 0.42f}, 0.085f, 0.012f, ink);
        c.disc({x + look, 0.44f}, 0.042f, ink);
        c.disc({x + look + 0.015f, 0.425f}, 0.013f, white);
    }
}

// Draws from back to front: skin, outline, cheeks, then the features. The outline ends 0.465 from
// the centre, which leaves 0.035 of the square clear on each side, about 4 pixels at size 128.
void paintFace(Canvas& c, Expression e, Color skin) {
    c.disc({0.5f, 0.5f}, 0.44f, skin);
    c.ring({0.5f, 0.5f}, 0.44f, 0.025f, ink);
    if (e != Expression::Dead && e != Expression::Cool) {
        c.disc({0.24f, 0.6f}, 0.06f, blush);
        c.disc({0.76f, 0.6f}, 0.06f, blush);
    }
    switch (e) {
    case Expression::Grin:
        eyes(c);
        c.halfDisc({0.5f, 0.6f}, 0.2f, true, mouthRed);
        // The teeth and the outline come after the red, which would otherwise cover them.
        c.line({0.32f, 0.6f}, {0.68f, 0.6f}, 0.03f, white);
        c.arc({0.5f, 0.6f}, 0.2f, 0, pi, 0.018f, ink);
        break;
    case Expression::Smile:
        eyes(c, 0.01f);
        // Angles run clockwise from the right, so 0.2 to 0.8 pi passes through the bottom and
        // curves as a smile; a frown, as in Angry, runs from 1.2 to 1.8 pi through the top.
        c.arc({0.5f, 0.55f}, 0.18f, 0.2f * pi, 0.8f * pi, 0.025f, ink);
        break;
    case Expression::Smirk:
        eyes(c, 0.02f);
        c.arc({0.56f, 0.56f}, 0.14f, 0.15f * pi, 0.55f * pi, 0.025f, ink);
        c.line({0.28f, 0.29f}, {0.42f, 0.31f}, 0.018f, ink);
        break;
    case Expression::Cool:
        c.line({0.22f, 0.4f}, {0.78f, 0.4f}, 0.02f, ink);
        c.halfDisc({0.35f, 0.4f}, 0.12f, true, ink);
        c.halfDisc({0.65f, 0.4f}, 0.12f, true, ink);
        c.line({0.3f, 0.44f}, {0.36f, 0.44f}, 0.012f, white);
        c.arc({0.5f, 0.6f}, 0.13f, 0.25f * pi, 0.75f * pi, 0.025f, ink);
        break;
    case Expression::Tongue:
        eyes(c, -0.01f);
        c.line({0.36f, 0.66f}, {0.64f, 0.66f}, 0.025f, ink);
        c.halfDisc({0.55f, 0.66f}, 0.08f, true, tongue);
        break;
    case Expression::Wink:
        // One open eye in the measures of eyes(), which can't be used here because it draws a
        // pair.
        c.disc({0.36f, 0.42f}, 0.085f, white);
        c.ring({0.36f, 0.42f}, 0.085f, 0.012f, ink);
        c.disc({0.36f, 0.44f}, 0.042f, ink);
        c.arc({0.64f, 0.44f}, 0.07f, 1.1f * pi, 1.9f * pi, 0.022f, ink);
        c.arc({0.5f, 0.55f}, 0.17f, 0.2f * pi, 0.8f * pi, 0.025f, ink);
        break;
    case Expression::Angry:
        eyes(c);
        c.line({0.26f, 0.28f}, {0.44f, 0.35f}, 0.025f, ink);
        c.line({0.74f, 0.28f}, {0.56f, 0.35f}, 0.025f, ink);
        c.arc({0.5f, 0.78f}, 0.14f, 1.2f * pi, 1.8f * pi, 0.025f, ink);
        break;
    case Expression::Surprised:
        eyes(c);
        c.disc({0.5f, 0.68f}, 0.08f, mouthRed);
        c.ring({0.5f, 0.68f}, 0.08f, 0.018f, ink);
        break;
    case Expression::Laugh:
        c.arc({0.36f, 0.44f}, 0.07f, 1.1f * pi, 1.9f * pi, 0.022f, ink);
        c.arc({0.64f, 0.44f}, 0.07f, 1.1f * pi, 1.9f * pi, 0.022f, ink);
        c.halfDisc({0.5f, 0.58f}, 0.22f, true, mouthRed);
        c.halfDisc({0.5f, 0.72f}, 0.1f, true, tongue);
        c.arc({0.5f, 0.58f}, 0.22f, 0, pi, 0.018f, ink);
        break;
    case Expression::Sleepy:
        c.line({0.28f, 0.44f}, {0.44f, 0.44f}, 0.02f, ink);
        c.line({0.56f, 0.44f}, {0.72f, 0.44f}, 0.02f, ink);
        c.disc({0.5f, 0.68f}, 0.05f, ink);
        break;
    case Expression::Cheeky:
        eyes(c, 0.03f);
        c.arc({0.5f, 0.54f}, 0.18f, 0.15f * pi, 0.85f * pi, 0.025f, ink);
        c.halfDisc({0.42f, 0.72f}, 0.06f, true, tongue);
        break;
    case Expression::Proud:
        c.arc({0.36f, 0.42f}, 0.07f, 0.1f * pi, 0.9f * pi, 0.022f, ink);
        c.arc({0.64f, 0.42f}, 0.07f, 0.1f * pi, 0.9f * pi, 0.022f, ink);
        c.arc({0.5f, 0.56f}, 0.16f, 0.25f * pi, 0.75f * pi, 0.028f, ink);
        break;
    case Expression::Worried:
        eyes(c);
        c.line({0.26f, 0.33f}, {0.42f, 0.27f}, 0.022f, ink);
        c.line({0.74f, 0.33f}, {0.58f, 0.27f}, 0.022f, ink);
        c.arc({0.5f, 0.78f}, 0.12f, 1.25f * pi, 1.75f * pi, 0.022f, ink);
        c.disc({0.8f, 0.3f}, 0.045f, sweat);
        break;
    case Expression::Dead:
        for (float x : {0.36f, 0.64f}) {
            c.line({x - 0.06f, 0.36f}, {x + 0.06f, 0.48f}, 0.022f, ink);
            c.line({x + 0.06f, 0.36f}, {x - 0.06f, 0.48f}, 0.022f, ink);
        }
        c.line({0.36f, 0.7f}, {0.64f, 0.68f}, 0.022f, ink);
        break;
    case Expression::Sad:
        eyes(c, 0);
        c.arc({0.5f, 0.8f}, 0.16f, 1.2f * pi, 1.8f * pi, 0.025f, ink);
        c.disc({0.3f, 0.55f}, 0.035f, sweat);
        break;
    }
}

// Channels are rounded to bytes, so skins that round alike share a picture; alpha is not part of
// the key. A Grin on the first opponent skin at 128 gives "0_252_209_158_128".
std::string keyOf(Expression e, Color skin, int size) {
    return std::to_string(static_cast<int>(e)) + "_" + std::to_string(std::lround(skin.r * 255)) + "_" +
           std::to_string(std::lround(skin.g * 255)) + "_" + std::to_string(std::lround(skin.b * 255)) + "_" +
           std::to_string(size);
}

} // namespace

// The cache has no lock, so calls must come from one thread; only the painting may run elsewhere.
TextureHandle texture(Expression e, Color skin, int size) {
    static std::map<std::string, TextureHandle> cache;
    const std::string key = keyOf(e, skin, size);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto tex = std::make_shared<UiTexture>();
    tex->name = "face" + key;
    tex->width = tex->height = size;
    tex->version = 1;
    // Painted on a worker while the scene is built (a dozen faces cost
    // milliseconds); whoever reads the pixels waits for them. The texture
    // outlives the work: destroying it waits for its pixels.
    UiTexture* target = tex.get();
    // Captures the plain pointer: a handle held by a deferred task would make a ring, as the
    // texture holds the future and the future holds the task.
    const auto work = [target, e, skin, size] {
        Canvas c(size);
        paintFace(c, e, skin);
        c.finish(target);
    };
    // The deferred task runs on the thread that first waits for it, and not at all if none does;
    // the pool gets its task straight away. Name and size are set before either.
    tex->pixelsPending = uiart::bakeWhenRead ? std::async(std::launch::deferred, work).share() : WorkPool::submit(work);
    // Cached before the pixels are ready, so a second request gets the same texture and waits on
    // the same painting.
    return cache[key] = tex;
}

SpriteHandle sprite(Expression e, Color skin) {
    static std::map<std::string, SpriteHandle> cache;
    // 128 must match the default size of texture(), which is called below without one, and the
    // sprite's own size.
    const std::string key = keyOf(e, skin, 128);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto s = std::make_shared<Sprite>();
    s->name = "face" + key;
    s->texture = texture(e, skin);
    s->size = Vec2(128);
    return cache[key] = s;
}

// Makes a new material on each call, so changing one leaves the others alone; only the texture is
// shared.
MaterialHandle material(Expression e, Color skin) {
    auto m = std::make_shared<Material>(Color::white(), "Face");
    m->texture = texture(e, skin);
    m->unlit = true;
    m->blend = BlendMode::Transparent;
    m->doubleSided = true;
    m->fog = false;
    return m;
}

const Pool& opponentPool() {
    static const Pool pool = [] {
        const Color skins[] = {{0.99f, 0.82f, 0.62f, 1}, {0.86f, 0.62f, 0.42f, 1}, {0.62f, 0.42f, 0.28f, 1},
                               {0.45f, 0.85f, 0.55f, 1}, {0.6f, 0.75f, 1.0f, 1},   {1.0f, 0.7f, 0.85f, 1}};
        const Expression looks[] = {Expression::Grin,   Expression::Smile,  Expression::Smirk,  Expression::Cool,
                                    Expression::Tongue, Expression::Wink,   Expression::Angry,  Expression::Surprised,
                                    Expression::Laugh,  Expression::Sleepy, Expression::Cheeky, Expression::Proud};
        Pool p;
        for (std::size_t i = 0; i < std::size(looks); ++i) {
            // The skins repeat after six: Grin (0) and Angry (6) both get the first one. Material
            // and sprite are added in the same pass, which keeps their indices matched.
            const Color skin = skins[i % std::size(skins)];
            p.materials.push_back(material(looks[i], skin));
            p.sprites.push_back(sprite(looks[i], skin));
        }
        return p;
    }();
    return pool;
}

std::vector<Expression> playerDashFaces() {
    return {Expression::Grin, Expression::Laugh, Expression::Wink, Expression::Proud};
}

Color playerSkin() {
    return Color(1.0f, 0.86f, 0.3f, 1);
}

} // namespace spin::faceart
