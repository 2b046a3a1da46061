// The colour palettes: under a simulated colour-vision deficiency the parts
// that kill, the parts that are safe and the ring groups stay apart, deadly
// parts wear a pattern that safe ones lack, and a choice takes hold in a
// running level at once and survives a restart.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/ColourPalette.h"
#include "core/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "testing/GameHarness.h"
#include "testing/LayoutReport.h"
#include "ui/PlayerOptions.h"
#include "ui/SettingsPanel.h"

using namespace spin;

namespace {

using Mat3 = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira and Fernandes (2009), full severity, on linear RGB.
const Mat3 protan{{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
const Mat3 deutan{{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
const Mat3 tritan{{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};
const Mat3 normal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

double toLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The colour as seen through `vision`, in CIELAB (D65).
std::array<double, 3> seen(Color c, const Mat3& vision) {
    const double in[3] = {toLinear(c.r), toLinear(c.g), toLinear(c.b)};
    double l[3];
    for (int i = 0; i < 3; ++i) {
        const double v = vision[i][0] * in[0] + vision[i][1] * in[1] + vision[i][2] * in[2];
        l[i] = std::clamp(v, 0.0, 1.0);
    }
    const double x = (0.4124 * l[0] + 0.3576 * l[1] + 0.1805 * l[2]) / 0.95047;
    const double y = 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
    const double z = (0.0193 * l[0] + 0.1192 * l[1] + 0.9505 * l[2]) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIE76 colour difference between two colours as one vision sees them.
double deltaE(Color a, Color b, const Mat3& vision) {
    const auto p = seen(a, vision), q = seen(b, vision);
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

// Two colours this far apart are told apart at a glance.
constexpr double minContrast = 28;

struct Pair {
    const char* what;
    Color a, b;
};

// Every pair a rule of play needs told apart: each deadly colour against each
// safe one, and the rings against the deadly parts and the road.
std::vector<Pair> rulePairs(const PaletteColours& p) {
    std::vector<Pair> out;
    const std::pair<const char*, Color> safe[] = {{"road", p.road}, {"road edge", p.roadEdge}, {"lane", p.lane},
                                                  {"jump", p.jump}, {"speed", p.speed},        {"side", p.side},
                                                  {"ring", p.ring}, {"brick", p.brickGlow}};
    for (const auto& [name, c] : safe) {
        out.push_back({name, p.danger, c});
        out.push_back({name, p.dangerDark, c});
    }
    return out;
}

double weakest(const PaletteColours& p, const Mat3& vision, std::string* which = nullptr) {
    double least = 1e9;
    for (const Pair& pair : rulePairs(p)) {
        const double d = deltaE(pair.a, pair.b, vision);
        if (d < least) {
            least = d;
            if (which) *which = pair.what;
        }
    }
    return least;
}

bool hasStripes(GameObject* g) {
    for (MeshRenderer* r : g->getComponentsInChildren<MeshRenderer>(true))
        if (r->sharedMaterial() && r->sharedMaterial()->texture == colourpalette::stripes()) return true;
    return false;
}

} // namespace

TEST(ColourPalette, RulesOfPlayStayApartInTheVisionEachPaletteIsFor) {
    struct Case {
        PaletteKind kind;
        std::vector<std::pair<const char*, const Mat3*>> visions;
    };
    const Case cases[] = {
        {PaletteKind::RedGreenSafe, {{"normal", &normal}, {"protan", &protan}, {"deutan", &deutan}}},
        {PaletteKind::BlueYellowSafe, {{"normal", &normal}, {"tritan", &tritan}}},
    };
    for (const Case& c : cases)
        for (const auto& [name, vision] : c.visions) {
            std::string which;
            EXPECT_GE(weakest(colourpalette::colours(c.kind), *vision, &which), minContrast)
                << colourpalette::label(c.kind) << " seen " << name << ": deadly against " << which;
        }
    // The measure sees the fault the safe palettes mend: in the standard look
    // red-green vision takes the deadly red for the rings' green.
    const PaletteColours& standard = colourpalette::colours(PaletteKind::Standard);
    EXPECT_LT(deltaE(standard.danger, standard.ring, deutan), minContrast);
    EXPECT_LT(deltaE(standard.danger, standard.ring, deutan),
              deltaE(colourpalette::colours(PaletteKind::RedGreenSafe).danger,
                     colourpalette::colours(PaletteKind::RedGreenSafe).ring, deutan));
}

TEST(ColourPalette, ALevelRecoloursAtOnceAndDeadlyPartsAloneWearStripes) {
    HarnessOptions options;
    options.dataDir = testing::TempDir() + "palette-" + std::to_string(getpid());
    {
        GameHarness game(options);
        keys::home.set(0);
        ASSERT_TRUE(game.loadLevel(7));
        game.step(2);
        const std::vector<GameObject*> deadly = GameObject::findGameObjectsWithTag("dead");
        const std::vector<GameObject*> rings = GameObject::findGameObjectsWithTag("collectable");
        ASSERT_FALSE(deadly.empty());
        ASSERT_FALSE(rings.empty());
        auto ringMaterial = [&] {
            return rings.front()->getComponentsInChildren<MeshRenderer>(true).at(0)->sharedMaterial();
        };
        const PaletteColours& standard = colourpalette::colours(PaletteKind::Standard);

        // The standard look is today's: no pattern, the rings their own green.
        for (GameObject* g : deadly) EXPECT_FALSE(hasStripes(g)) << g->name;
        EXPECT_EQ(ringMaterial()->color, standard.ring);

        for (PaletteKind kind : {PaletteKind::RedGreenSafe, PaletteKind::BlueYellowSafe}) {
            colourpalette::set(kind);
            game.step(1);
            const PaletteColours& p = colourpalette::colours(kind);
            int striped = 0;
            for (GameObject* g : deadly) striped += hasStripes(g) ? 1 : 0;
            EXPECT_EQ(striped, static_cast<int>(deadly.size())) << colourpalette::label(kind);
            for (GameObject* g : rings) EXPECT_FALSE(hasStripes(g)) << g->name;
            EXPECT_EQ(ringMaterial()->color, p.ring);
            EXPECT_EQ(Color(ringMaterial()->glowColor.r, ringMaterial()->glowColor.g, ringMaterial()->glowColor.b, 1),
                      p.ring)
                << "the rings' glow follows";
        }
        colourpalette::set(PaletteKind::Standard);
        for (GameObject* g : deadly) EXPECT_FALSE(hasStripes(g)) << g->name;
        EXPECT_EQ(ringMaterial()->color, standard.ring);

        // From the settings screen, as a player would.
        ASSERT_TRUE(SettingsPanel::instance);
        SettingsPanel::instance->open();
        ASSERT_TRUE(game.click("Settings.Palette"));
        game.step(1);
        EXPECT_EQ(colourpalette::current(), PaletteKind::RedGreenSafe);
        EXPECT_EQ(SettingsPanel::instance->paletteText->text, "RED-GREEN");
        EXPECT_EQ(ringMaterial()->color, colourpalette::colours(PaletteKind::RedGreenSafe).ring);
        // Each palette's name fits its button.
        for (int i = 0; i < colourpalette::count; ++i) {
            LayoutScreen screen = layout::capture("settings");
            EXPECT_EQ(layout::check(screen), std::vector<std::string>{})
                << colourpalette::label(colourpalette::current());
            ASSERT_TRUE(game.click("Settings.Palette"));
            game.step(1);
        }
        EXPECT_EQ(colourpalette::current(), PaletteKind::RedGreenSafe) << "round again";
    }
    // A new process on the same data: the choice is read back and new pieces wear it.
    GameHarness game(options);
    PlayerOptions::load();
    EXPECT_EQ(colourpalette::current(), PaletteKind::RedGreenSafe);
    keys::home.set(0);
    ASSERT_TRUE(game.loadLevel(7));
    game.step(2);
    for (GameObject* g : GameObject::findGameObjectsWithTag("dead")) EXPECT_TRUE(hasStripes(g)) << g->name;
}
