#include "RenderFixture.h"

#include <cmath>
#include <cstdio>

namespace spin::test {

void RenderTest::SetUp() {
    Engine::reset();
    WindowOptions wo;
    wo.width = width;
    wo.height = height;
    wo.hidden = true;
    wo.resizable = false;
    wo.vsync = false;
    WindowError why = WindowError::None;
    std::string message;
    window_ = Window::open(wo, &why, &message);
    ASSERT_TRUE(window_) << message << " (the render tests need a display: run them under xvfb-run, as scripts/test does)";
    renderer_ = std::make_unique<Renderer>();
    renderer_->setTargetSize(width, height);
    renderer_->setPresentToWindow(false);
    ASSERT_TRUE(renderer_->init());
    Engine::addSystem(renderer_.get(), 1000);
}

void RenderTest::TearDown() {
    Engine::reset();
    if (renderer_) {
        Engine::removeSystem(renderer_.get());
        renderer_->shutdown();
    }
    renderer_.reset();
    window_.reset();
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
    auto mat = std::make_shared<Material>(color);
    mat->unlit = unlit;
    g->addComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    return g;
}

Pixels RenderTest::frame() {
    Engine::frame(1.0f / 60.0f);
    return renderer_->readPixels();
}

float RenderTest::brightness(const Pixels& img, int x, int y, int radius) {
    float sum = 0;
    int n = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            Color c = img.at(x + dx, y + dy);
            sum += (c.r + c.g + c.b) / 3;
            ++n;
        }
    return sum / static_cast<float>(n);
}

::testing::AssertionResult near(Color a, Color e, float tol) {
    if (std::abs(a.r - e.r) <= tol && std::abs(a.g - e.g) <= tol && std::abs(a.b - e.b) <= tol)
        return ::testing::AssertionSuccess();
    char text[160];
    std::snprintf(text, sizeof text, "got (%.3f, %.3f, %.3f), expected (%.3f, %.3f, %.3f) within %.3f", a.r, a.g, a.b,
                  e.r, e.g, e.b, tol);
    return ::testing::AssertionFailure() << text;
}

} // namespace spin::test
