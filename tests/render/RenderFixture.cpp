/*
 * Opens and closes the hidden window and renderer behind both fixtures, builds small scenes and
 * sorts pixels by colour. openOffscreen fills two owning pointers and registers the renderer with
 * the engine by raw pointer; closeOffscreen must take it out again before the renderer is
 * destroyed. Failure to open travels as text, empty meaning success, and the fixtures turn it into
 * a fatal assertion.
 */
#include "RenderFixture.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace spin::test {

std::string openOffscreen(int w, int h, std::unique_ptr<Window>& window, std::unique_ptr<Renderer>& renderer) {
    WindowOptions wo;
    wo.width = w;
    wo.height = h;
    wo.hidden = true;
    wo.resizable = false;
    wo.vsync = false;
    WindowError why = WindowError::None;
    std::string message;
    // A display server busy with many test processes at once now and then
    // turns a connection away; a few more tries tell that from no display.
    for (int attempt = 0; attempt < 5 && !window; ++attempt) {
        if (attempt > 0) SDL_Delay(200);
        window = Window::open(wo, &why, &message);
        // Only a missing display with DISPLAY set is tried again; other errors end the loop at
        // once. At worst there are five tries with four waits of 200 ms, 800 ms in all.
        if (why != WindowError::NoDisplay || !std::getenv("DISPLAY")) break;
    }
    if (!window) return message + " (the render tests need a display: run them under xvfb-run, as scripts/test does)";
    renderer = std::make_unique<Renderer>();
    renderer->setTargetSize(w, h);
    renderer->setPresentToWindow(false);
    // On this return the window and renderer are both set, but the renderer isn't registered yet.
    if (!renderer->init()) return "the renderer did not start";
    Engine::addSystem(renderer.get(), 1000);
    return {};
}

void closeOffscreen(std::unique_ptr<Window>& window, std::unique_ptr<Renderer>& renderer) {
    Engine::reset();
    // The renderer is null when no window could be opened, since GoogleTest runs TearDown even
    // after a fatal failure in SetUp.
    if (renderer) {
        Engine::removeSystem(renderer.get());
        renderer->shutdown();
    }
    // The renderer goes before the window whose GL context it draws with.
    renderer.reset();
    window.reset();
}

void RenderTest::SetUp() {
    Engine::reset();
    const std::string failure = openOffscreen(width, height, window_, renderer_);
    ASSERT_TRUE(failure.empty()) << failure;
}

void RenderTest::TearDown() {
    closeOffscreen(window_, renderer_);
}

Camera* RenderTest::addCamera(Vec3 position, Color background) {
    GameObject* g = GameObject::create("Camera");
    g->tag = "MainCamera";
    g->transform().setPosition(position);
    auto* cam = g->addComponent<Camera>();
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = background;
    cam->fieldOfView = 60;
    return cam;
}

GameObject* RenderTest::addMesh(MeshHandle mesh, Color color, Vec3 position, bool unlit) {
    GameObject* g = GameObject::create("Mesh");
    g->transform().setPosition(position);
    // Each call makes its own material, so changing one object's colour leaves the others alone.
    auto mat = std::make_shared<Material>(color);
    mat->unlit = unlit;
    g->addComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    return g;
}

Pixels RenderTest::frame() {
    // The fixed step of 1/60 s keeps frames independent of real time. The renderer draws within
    // this call, being a registered system.
    Engine::frame(1.0f / 60.0f);
    return renderer_->readPixels();
}

float RenderTest::brightness(const Pixels& img, int x, int y, int radius) {
    float sum = 0;
    int n = 0;
    // A radius of 1 averages 3 x 3 = 9 pixels and 0 reads just one; a negative radius would leave
    // n at 0.
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            Color c = img.at(x + dx, y + dy);
            sum += (c.r + c.g + c.b) / 3;
            ++n;
        }
    return sum / static_cast<float>(n);
}

bool isMint(Color c) {
    return c.g > 0.6f && c.r < 0.45f && c.b < 0.65f && c.g > c.b + 0.15f;
}
bool isCream(Color c) {
    return c.r > 0.9f && c.g > 0.9f && c.b > 0.85f;
}
bool isRoadViolet(Color c) {
    // The lead of blue over green rules out black and greys.
    return c.b > c.g + 0.05f && c.r < 0.45f && c.g < 0.35f && c.b < 0.6f;
}
bool isBlazePink(Color c) {
    return c.r > 0.75f && c.g < 0.5f && c.b > 0.25f && c.b < 0.75f;
}

void ScreenTest::openScreen(HarnessOptions options) {
    Engine::reset();
    const std::string failure = openOffscreen(W, H, window_, renderer_);
    ASSERT_TRUE(failure.empty()) << failure;
    // The caller's screen size is overwritten, so the harness matches the render target.
    options.screenWidth = W;
    options.screenHeight = H;
    game_ = std::make_unique<GameHarness>(options);
}

void ScreenTest::TearDown() {
    // The harness goes first, while the engine, renderer and window it ran on still exist.
    game_.reset();
    closeOffscreen(window_, renderer_);
}

Pixels ScreenTest::shot(const std::string& name) {
    // Nothing is stepped or drawn anew by the fixture here, so step the game before calling.
    renderer_->writeScreenshot(std::string(SPIN_BINARY_DIR) + "/" + name);
    return renderer_->readPixels();
}

::testing::AssertionResult near(Color a, Color e, float tol) {
    // The limit is inclusive and applies per channel: at 0.04, 0.50 matches 0.53 but not 0.55.
    if (std::abs(a.r - e.r) <= tol && std::abs(a.g - e.g) <= tol && std::abs(a.b - e.b) <= tol)
        return ::testing::AssertionSuccess();
    char text[160];
    std::snprintf(text, sizeof text, "got (%.3f, %.3f, %.3f), expected (%.3f, %.3f, %.3f) within %.3f", a.r, a.g, a.b,
                  e.r, e.g, e.b, tol);
    return ::testing::AssertionFailure() << text;
}

} // namespace spin::test
