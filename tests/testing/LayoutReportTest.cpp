// The layout check on small planted screens: each fault a player would see is
// reported once with the element it concerns, and a tidy screen reports none.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "testing/LayoutReport.h"

using namespace spin;

namespace {
// Gives each test an empty engine and one canvas, with helpers that plant elements on it and
// return the faults found.
class LayoutCheck : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::reset();
        Screen::setSize(540, 960); // half the reference: one canvas unit is half a pixel
        canvas = Canvas::create("Canvas");
    }
    // Clears the engine again, so planted elements do not reach tests that follow in the same
    // process.
    void TearDown() override { Engine::reset(); }

    // The base of the other helpers. Names matter here, because the fault lines give an element by
    // its path, such as Canvas/Panel/Long.
    RectTransform* box(const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
        RectTransform* rt = RectTransform::create(name, parent);
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(pos);
        return rt;
    }
    // The text takes no presses, so a caption laid over a button does not get in the way of it.
    Text* text(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, const std::string& content) {
        auto* t = box(name, parent, pos, size)->gameObject().addComponent<Text>();
        t->text = content;
        t->fontSize = 60;
        t->alignment = TextAnchor::MiddleCenter;
        t->raycastTarget = false;
        return t;
    }
    // The image comes along because a button draws nothing itself and needs a picture to receive
    // presses.
    Button* button(const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
        RectTransform* rt = box(name, parent, pos, size);
        rt->gameObject().addComponent<Image>();
        return rt->gameObject().addComponent<Button>();
    }
    // Runs one frame first, so the planted elements are laid out before they are captured. The
    // name given to the capture becomes the prefix of every fault line.
    std::vector<std::string> faults() {
        Engine::frame(1.0f / 60.0f);
        LayoutScreen s = layout::capture("planted-540x960");
        return layout::check(s);
    }
    // Counts the lines that contain the part, so a test can name the elements and the fault
    // without spelling out the whole line.
    static int count(const std::vector<std::string>& lines, const std::string& part) {
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; }));
    }

    Canvas* canvas = nullptr;
};
} // namespace

TEST_F(LayoutCheck, TwoTextsInOnePlaceAndAButtonOffTheEdgeAreBothReported) {
    text("Score", &canvas->transform(), {0, 300}, {500, 100}, "SCORE");
    text("Best", &canvas->transform(), {0, 300}, {500, 100}, "BEST");
    button("Play", &canvas->transform(), {500, -300}, {300, 120}); // reaches 140 units past the right edge
    const std::vector<std::string> lines = faults();
    // Two overlapping texts give one line for the pair, not one for each text.
    EXPECT_EQ(count(lines, "\"SCORE\" (Canvas/Score) and text \"BEST\" (Canvas/Best) overlap"), 1)
        << testing::PrintToString(lines);
    EXPECT_EQ(count(lines, "button (Canvas/Play) is cut by the window"), 1) << testing::PrintToString(lines);
    EXPECT_EQ(lines.size(), 2u) << testing::PrintToString(lines);
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // line begins with the screen's name.
    for (const std::string& l : lines) EXPECT_EQ(l.rfind("planted-540x960: ", 0), 0u) << l;
}

TEST_F(LayoutCheck, ATidyScreenHasNoFaults) {
    RectTransform* panel = box("Panel", &canvas->transform(), {0, 0}, {800, 900});
    panel->gameObject().addComponent<Image>();
    // The title spans 240 to 360 in height and the hint 90 to 210, which leaves a gap of 30
    // between their boxes.
    text("Title", &panel->transform(), {0, 300}, {700, 120}, "PAUSED");
    text("Hint", &panel->transform(), {0, 150}, {700, 120}, "Take a breather");
    Button* resume = button("Resume", &panel->transform(), {0, -250}, {500, 140});
    // A caption inside its own button is normal and must not be reported as an overlap or as
    // covering it.
    text("Caption", &resume->transform(), {0, 0}, {400, 100}, "RESUME");
    EXPECT_EQ(faults(), std::vector<std::string>{});
}

TEST_F(LayoutCheck, EachOtherFaultIsNamed) {
    struct Case {
        const char* what;
        const char* expected;
    };
    const Case cases[] = {
        {"a caption wider than its box", "text \"A CAPTION FAR TOO LONG\" (Canvas/Panel/Long) does not fit its box"},
        {"a text past its panel", "text \"EDGE\" (Canvas/Panel/Edge) is cut by its panel Canvas/Panel"},
        {"a button under another panel", "button (Canvas/Panel/Hidden) is under Canvas/Cover"},
        {"a word broken to fit", "text \"Pad dpright\" (Canvas/Panel/Binding) breaks a word to fit its box"},
        {"a button made of its picture, under another panel",
         "button (Canvas/Panel/Promo/Picture) is under Canvas/Sheet"},
        {"a label under a button",
         "text \"Right, D, Pad Right\" (Canvas/Panel/Keys) is partly hidden under Canvas/Panel/Bind"},
    };
    RectTransform* panel = box("Panel", &canvas->transform(), {0, 0}, {900, 1400});
    panel->gameObject().addComponent<Image>();
    // With wrapping off the caption stays on one line and runs past its 300 units.
    text("Long", &panel->transform(), {0, 600}, {300, 100}, "A CAPTION FAR TOO LONG")->wrap = false;
    // The box runs from 300 to 600 across while the panel ends at 450, so the centred word crosses
    // the panel's edge.
    text("Edge", &panel->transform(), {450, 400}, {300, 100}, "EDGE");
    button("Hidden", &panel->transform(), {0, -500}, {300, 120});
    // Here wrapping is on, but "dpright" alone is too wide for 200 units at this size, so the
    // break falls inside the word.
    Text* binding = text("Binding", &panel->transform(), {0, 0}, {200, 200}, "Pad dpright");
    binding->wrap = true;
    text("Keys", &panel->transform(), {0, -250}, {600, 100}, "Right, D, Pad Right")->wrap = false;
    // Spans 150 to 350 across and is made after the label, so it lies over the right part of the
    // label's box, which reaches to 300.
    button("Bind", &panel->transform(), {250, -250}, {200, 90});
    RectTransform* promo = box("Promo", &panel->transform(), {-300, -600}, {200, 100});
    promo->gameObject().addComponent<Button>(); // draws nothing itself: its picture takes the presses
    box("Picture", &promo->transform(), {0, 0}, {200, 100})->gameObject().addComponent<Image>();
    // The sheet spans -350 to -250 across and the picture -400 to -200, so only the middle of the
    // button is covered, and that is enough to report it.
    box("Sheet", &canvas->transform(), {-300, -600}, {100, 200})->gameObject().addComponent<Image>()->color =
        Color{1, 1, 1, 0.5f};
    // A half-transparent sheet over the lower button takes its presses without hiding it.
    RectTransform* cover = box("Cover", &canvas->transform(), {0, -500}, {400, 200});
    // The panel sits at the canvas centre, so both use the same coordinates: the 400 by 200 cover
    // hides the whole 300 by 120 button.
    cover->gameObject().addComponent<Image>()->color = Color{1, 1, 1, 0.5f};
    const std::vector<std::string> lines = faults();
    // Each expected line must appear once. The total is not checked, so further lines from these
    // crowded elements do not fail the test.
    for (const Case& c : cases) EXPECT_EQ(count(lines, c.expected), 1) << c.what << testing::PrintToString(lines);
}
