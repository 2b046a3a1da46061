#pragma once
// A hidden window with a GL 3.3 context and a renderer drawing into a small
// offscreen target, plus helpers to build scenes and read pixels. Each test
// starts and ends with a fresh engine.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/window/Window.h"
#include "testing/GameHarness.h"

namespace spin::test {

// Opens a hidden, fixed-size window and a renderer drawing offscreen at
// width x height, registered with the engine; returns why it failed, or "".
std::string openOffscreen(int width, int height, std::unique_ptr<Window>& window, std::unique_ptr<Renderer>& renderer);
// Resets the engine, then takes the renderer out of the frame loop and closes both.
void closeOffscreen(std::unique_ptr<Window>& window, std::unique_ptr<Renderer>& renderer);

class RenderTest : public ::testing::Test {
protected:
    static constexpr int width = 160;
    static constexpr int height = 120;

    void SetUp() override;
    void TearDown() override;

    // A camera at `position` looking along +z with a solid background.
    Camera* addCamera(Vec3 position = Vec3(0, 0, -5), Color background = Color::black());
    // An object with a mesh and a material of one colour.
    GameObject* addMesh(MeshHandle mesh, Color color, Vec3 position = Vec3(0), bool unlit = true);
    // Renders one frame (the engine's frame, so starts and updates run) and reads it back.
    Pixels frame();

    // Mean brightness (r + g + b) / 3 of a square of pixels centred at x, y (from the top).
    static float brightness(const Pixels& img, int x, int y, int radius = 1);

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
};

// A rectangle in fractions of the picture, y from the top.
struct Region {
    float x0, y0, x1, y1;
};

// How many pixels inside `r` satisfy `pred`.
template <class Pred>
int countPixels(const Pixels& img, Region r, Pred pred) {
    int n = 0;
    for (int y = static_cast<int>(r.y0 * img.height); y < static_cast<int>(r.y1 * img.height); ++y)
        for (int x = static_cast<int>(r.x0 * img.width); x < static_cast<int>(r.x1 * img.width); ++x)
            n += pred(img.at(x, y)) ? 1 : 0;
    return n;
}

// Colours of the house style, as the game's screens draw them.
// The mint green of Play and the selected card.
bool isMint(Color c);
// The cream card of the panels.
bool isCream(Color c);
// The road's dark violet surface.
bool isRoadViolet(Color c);
// The first top's pink body.
bool isBlazePink(Color c);

// The whole game in a harness on a phone-shaped offscreen picture: a hidden
// window and renderer of W x H, and a fresh engine before and after.
class ScreenTest : public ::testing::Test {
public:
    static constexpr int W = 270;
    static constexpr int H = 480;

protected:
    void SetUp() override { openScreen(HarnessOptions{}); }
    void TearDown() override;

    // Opens the window and renderer, then the harness with `options` at their size.
    void openScreen(HarnessOptions options);
    // Writes the current picture as `name` into the build folder and reads it back.
    Pixels shot(const std::string& name);

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<GameHarness> game_;
};

// True when two colours match within `tolerance` per channel (alpha ignored).
::testing::AssertionResult near(Color actual, Color expected, float tolerance = 0.04f);

} // namespace spin::test
