// The small interface effects: pressed buttons, pulses, fades, score labels,
// long-text shrinking and title case.
#include <gtest/gtest.h>

#include "../platform/ui/UiFixture.h"
#include "core/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "ui/ButtonEffect.h"
#include "ui/Monitor.h"
#include "ui/TextSizeAdjustor.h"
#include "ui/UIFadeIn.h"
#include "ui/UIFadeOut.h"
#include "ui/UpperCaseSentence.h"
#include "ui/VyTextUpdater.h"
#include "ui/WobbleEffect.h"

using namespace uitest;

namespace {

// Runs the small interface components on a live canvas and checks position, scale, colour and text
// after a counted number of frames. Typically a test builds an element with box() or label(), adds
// the component, sets its fields and runs one frame so that it starts before anything is measured.
// Then frames() lets time pass; the expected numbers fit sixty frames a second, so 30 frames are
// half a second. Pointer tests turn canvas positions into pointer positions with at(). The
// UpperCaseSentence tests need no canvas and stand outside the fixture.
class InterfaceEffects : public UiTest {
protected:
    static void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // A text element on the canvas.
    Text* label(const std::string& name, const std::string& content, Vec2 pos = {0, 0}) {
        auto* rt = RectTransform::create(name, &canvas->transform());
        rt->setSizeDelta({600, 100});
        rt->setAnchoredPosition(pos);
        auto* t = rt->gameObject().addComponent<Text>();
        t->text = content;
        return t;
    }
};

// Takes one held pointer through press, small drag, leaving, re-entry and release. The box is 300
// wide, so its edge is 150 from the centre: offsets of 10 and 20 stay on it and 600 is outside.
// Each stage gets 8 frames, about 0.13 s, to settle before y is compared.
TEST_F(InterfaceEffects, MoveDownButtonSinksWhileHeldAndComesBackWhenLeft) {
    auto* rt = box("button", {0, 0}, {300, 150});
    auto* effect = rt->gameObject().addComponent<ButtonEffect>();
    effect->effectType = ButtonEffect::EffectType::moveDown;
    frame();
    const float restY = rt->transform().localPosition().y;
    auto y = [&] { return rt->transform().localPosition().y; };
    const Vec2 centre = at({0, 0});

    press(centre);
    frames(8);
    EXPECT_NEAR(y(), restY - 5, 1e-3) << "held down, it sinks by moveValue";
    EXPECT_EQ(effect->isButtonClicked, 1);

    move(centre + Vec2(20, 0)); // the drag begins on the button: still pressed
    frames(8);
    EXPECT_NEAR(y(), restY - 5, 1e-3);

    move(centre + Vec2(600, 0)); // dragged off
    frames(8);
    EXPECT_NEAR(y(), restY, 1e-3) << "leaving the button lets it rise";

    // The pointer was not released in between, so coming back has to sink the button to the same
    // restY - 5, not by a further 5.
    move(centre + Vec2(10, 0)); // back on, still held
    frames(8);
    EXPECT_NEAR(y(), restY - 5, 1e-3) << "entering again while held sinks it again";

    release(centre + Vec2(10, 0));
    frames(8);
    EXPECT_NEAR(y(), restY, 1e-3);
    EXPECT_EQ(effect->isButtonClicked, 0);
}

TEST_F(InterfaceEffects, PressedButtonReturnsToItsPlaceAfterTheWindowChangedShape) {
    auto* rt = RectTransform::create("corner", &canvas->transform());
    // Anchored to the top left corner, the button keeps its anchored position of (50, -50) when
    // the canvas changes shape, but its local position moves. A rest position remembered from
    // before the resize would send it to the wrong place on release.
    rt->setAnchors({0, 1}, {0, 1});
    rt->setPivot({0, 1});
    rt->setSizeDelta({200, 200});
    rt->setAnchoredPosition({50, -50});
    rt->gameObject().addComponent<Image>();
    rt->gameObject().addComponent<ButtonEffect>()->effectType = ButtonEffect::EffectType::moveDown;
    frame();
    Screen::setSize(1280, 720); // the corner moves in the canvas
    frame();
    const Vec3 rest = rt->transform().localPosition();
    const Vec2 p = rt->worldCenter();
    press(p);
    frames(8);
    EXPECT_NEAR(rt->transform().localPosition().y, rest.y - 5, 1e-3);
    EXPECT_NEAR(rt->transform().localPosition().x, rest.x, 1e-3);
    release(p);
    frames(8);
    EXPECT_NEAR(glm::length(rt->transform().localPosition() - rest), 0, 1e-3);
    EXPECT_EQ(rt->anchoredPosition(), Vec2(50, -50));
}

TEST_F(InterfaceEffects, ZoomAndNoneButtonsHideTheirShadowOnlyWhilePressed) {
    struct Case {
        ButtonEffect::EffectType type;
        float pressedScale;
    } cases[] = {
        {ButtonEffect::EffectType::zoomIn, 1.2f},
        {ButtonEffect::EffectType::zoomOut, 0.9f},
        {ButtonEffect::EffectType::none, 1.0f},
    };
    float x = -300;
    for (const Case& c : cases) {
        auto* rt = box("button", {x, 0}, {200, 200});
        // From here x belongs to the next button, hence the x - 300 in the pointer position: the
        // first box stands at -300, x becomes 0, and 0 - 300 finds it again. Boxes 200 wide and
        // 300 apart leave gaps of 100, so a press reaches one button only.
        x += 300;
        auto* shadow = rt->gameObject().addComponent<Shadow>();
        auto* effect = rt->gameObject().addComponent<ButtonEffect>();
        effect->effectType = c.type;
        frame();
        const Vec3 restPos = rt->transform().localPosition();
        const Vec2 p = at({x - 300, 0});

        press(p);
        frames(8);
        EXPECT_NEAR(rt->transform().localScale().x, c.pressedScale, 1e-3) << static_cast<int>(c.type);
        EXPECT_FALSE(shadow->enabled()) << static_cast<int>(c.type);
        release(p);
        frames(8);
        EXPECT_NEAR(rt->transform().localScale().x, 1.0f, 1e-3) << static_cast<int>(c.type);
        EXPECT_TRUE(shadow->enabled()) << static_cast<int>(c.type);
        EXPECT_NEAR(glm::length(rt->transform().localPosition() - restPos), 0, 1e-3) << "zooms never move";
    }
}

TEST_F(InterfaceEffects, PressedButtonMovesOnThePauseScreen) {
    auto* rt = box("button", {0, 0}, {300, 150});
    rt->gameObject().addComponent<ButtonEffect>()->effectType = ButtonEffect::EffectType::moveUp;
    frame();
    const float restY = rt->transform().localPosition().y;
    // Scaled time now stands still, so the button gets to restY + 5 only if its movement runs on
    // unscaled time.
    Time::timeScale = 0;
    press(at({0, 0}));
    frames(8);
    EXPECT_NEAR(rt->transform().localPosition().y, restY + 5, 1e-3);
}

TEST_F(InterfaceEffects, WobblePulsesBetweenRestAndPeakForEver) {
    auto* rt = box("badge", {0, 0}, {100, 100});
    auto* wobble = rt->gameObject().addComponent<WobbleEffect>();
    // dur covers one direction, not a whole pulse: 0.5 s is 30 frames to the peak and 30 more
    // back. wobbleAmount is the scale at the peak itself, so 0.85 makes the badge shrink.
    wobble->dur = 0.5f;
    wobble->wobbleAmount = 0.85f;
    frame(); // start: the first tween begins
    auto scale = [&] { return rt->transform().localScale().x; };
    for (int cycle = 0; cycle < 3; ++cycle) {
        frames(30);
        EXPECT_NEAR(scale(), 0.85f, 0.01f) << "peak of cycle " << cycle;
        frames(30);
        EXPECT_NEAR(scale(), 1.0f, 0.01f) << "rest of cycle " << cycle;
    }
}

TEST_F(InterfaceEffects, FadingOutTextDriftsUpAndIsGoneAfterItsDuration) {
    Text* t = label("points", "$12");
    auto* outline = t->gameObject().addComponent<Outline>();
    outline->effectColor = {0, 0, 0, 1};
    auto* fade = t->gameObject().addComponent<UIFadeOut>();
    fade->duration = 1;
    fade->shouldRotate = false;
    // The reference turns false once the object is destroyed, while the plain pointer t would
    // dangle, so the later checks ask obj.
    Ref<GameObject> obj = &t->gameObject();
    frame();
    const float y0 = obj->transform().position().y;

    // The start frame already counted towards the fade, so 29 more make 30 of 60 and alpha is 0.5.
    // y0 was read after that frame, so the drift is 29 steps of 1920 * 0.002 = 3.84, about 111 in
    // all.
    frames(29);
    ASSERT_TRUE(obj);
    EXPECT_NEAR(t->color.a, 0.5f, 0.02f);
    EXPECT_NEAR(outline->effectColor.a, 0.5f, 0.02f) << "the outline fades with the text";
    EXPECT_NEAR(obj->transform().position().y - y0, 29 * 1920 * 0.002f, 0.5f) << "drifts up by speedY a frame";
    frames(25);
    EXPECT_TRUE(obj) << "still fading at 0.9 s";
    frames(12);
    EXPECT_FALSE(obj) << "destroyed once its alpha ran out";
}

// A duration of 0.7 on an Image is a special case: the picture fades but its object stays. The
// same duration on a RawImage, or another one on an Image, ends with the object destroyed.
TEST_F(InterfaceEffects, FadingOutImageOfDuration07StaysOthersGo) {
    struct Case {
        bool raw;
        float duration;
        bool stays;
    } cases[] = {
        {false, 0.7f, true},
        {false, 0.5f, false},
        {false, 0.0f, false}, // 0 means one second
        {true, 0.7f, false},
    };
    std::vector<Ref<GameObject>> objs;
    for (const Case& c : cases) {
        auto* rt = RectTransform::create("picture", &canvas->transform());
        if (c.raw)
            rt->gameObject().addComponent<RawImage>();
        else
            rt->gameObject().addComponent<Image>();
        rt->gameObject().addComponent<UIFadeOut>()->duration = c.duration;
        objs.push_back(&rt->gameObject());
    }
    // 150 frames are 2.5 s, well past the longest fade here, the one second that a duration of 0
    // stands for.
    frames(150);
    for (std::size_t i = 0; i < objs.size(); ++i) {
        EXPECT_EQ(static_cast<bool>(objs[i]), cases[i].stays) << "case " << i;
        if (objs[i]) {
            EXPECT_LE(objs[i]->getComponent<Image>()->color.a, 0.0f) << "faded out, kept";
        }
    }
}

TEST_F(InterfaceEffects, FadingInStartsInvisibleAndGrowsTurningAsItRises) {
    Text* t = label("title", "GO!");
    t->color = {1, 0.5f, 0, 1};
    auto* fade = t->gameObject().addComponent<UIFadeIn>();
    fade->duration = 0.5f;
    fade->shouldScale = true;
    frame(); // start
    EXPECT_LE(t->color.a, 1.0f / 30 + 1e-4) << "begins transparent";
    EXPECT_FLOAT_EQ(t->color.g, 0.5f) << "colour kept";
    const float y0 = t->transform().position().y;
    const float s0 = t->transform().localScale().x;
    // Alpha and rotation count from the start frame, so they show 16 steps: 16 / 30 is about 0.53,
    // and 16 * 10 is 160 degrees. y0 and s0 were read after that frame, so height and scale show
    // 15 steps: 15 units up and about 1.56 times the size.
    frames(15);
    EXPECT_NEAR(t->color.a, 16.0f / 30, 0.02f);
    EXPECT_NEAR(t->transform().position().y - y0, 15, 1e-3);
    EXPECT_NEAR(t->transform().localScale().x / s0, std::pow(1.03f, 15.0f), 1e-3);
    EXPECT_NEAR(t->transform().localEulerAngles().z, 160, 0.1) << "10 degrees a frame (16 frames)";
}

TEST_F(InterfaceEffects, LongTextMovesDownAndShrinksShortTextIsLeftAlone) {
    // The limit lies between 20 and 21 characters. The third text has an accented letter of two
    // bytes, so counting bytes would adjust it by mistake. Its literal is split because a hex
    // escape takes in all hex digits that follow, and b is one.
    struct Case {
        std::string text;
        bool adjusted;
    } cases[] = {
        {std::string(21, 'x'), true},
        {std::string(20, 'x'), false},
        {"S\xC3\xA9"
         "bastien the Great!",
         false}, // 20 characters, 21 bytes
    };
    for (const Case& c : cases) {
        Text* t = label("name", c.text, {30, 80});
        t->fontSize = 90;
        t->gameObject().addComponent<TextSizeAdjustor>();
        frame();
        const Vec2 pos = RectTransform::of(t->gameObject()).anchoredPosition();
        EXPECT_EQ(pos.x, 30) << c.text;
        EXPECT_EQ(pos.y, c.adjusted ? -200 : 80) << c.text;
        EXPECT_EQ(t->fontSize, c.adjusted ? 60 : 90) << c.text;
    }
}

// Only the first letter is raised and nothing is lowered: tOP gives TOP and Of stays Of.
// Two-letter words beginning with a vowel, such as of, an and up, are left alone, while a single a
// and the longer it's get their capital.
TEST(UpperCaseSentence, FirstLetterCapitalKeepsShortVowelWordsLow) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"of", "of"}, {"an", "an"}, {"go", "Go"},     {"top", "Top"}, {"a", "A"},
        {"up", "up"}, {"Of", "Of"}, {"it's", "It's"}, {"", ""},       {"tOP", "TOP"},
    };
    for (const Case& c : cases) EXPECT_EQ(UpperCaseSentence::FirstLetterCapital(c.in), c.out) << c.in;
}

TEST(UpperCaseSentence, SentencesAccumulateIntoFinalString) {
    Engine::reset();
    auto* obj = GameObject::create("title");
    auto* u = obj->addComponent<UpperCaseSentence>();
    LogCapture log;
    // Each word is followed by a space, the last one too, which is why the expected text ends in
    // one and the second call can append to it directly.
    EXPECT_EQ(u->FirstLetterUpperCaseSentence("spin to the end of an road"), "Spin To The End of an Road ");
    EXPECT_TRUE(log.contains("size of spin to the end of an road is 7"));
    EXPECT_EQ(u->FirstLetterUpperCaseSentence("go"), "Spin To The End of an Road Go ") << "finalString is not cleared";
}

TEST_F(InterfaceEffects, ScoreLabelsFollowTheMonitor) {
    // Stored before the component is added, because agent and bestScore are expected to be set
    // right after that, with no frame run.
    keys::monitorBestScore.set(40);
    auto* monitorObj = RectTransform::create("monitor", &canvas->transform());
    auto* monitor = monitorObj->gameObject().addComponent<Monitor>();
    monitor->scoreLabelTemplate = [] {
        auto* rt = RectTransform::create("plus");
        rt->gameObject().addComponent<Text>();
        return &rt->gameObject();
    };
    EXPECT_EQ(Monitor::agent.get(), monitor);
    EXPECT_EQ(Monitor::bestScore, 40);

    struct Shown {
        int number;
        Text* text;
    } shown[] = {
        {1, label("score", "")}, {2, label("best", "")}, {1000, label("caption", "")}, {2000, label("bouncy", "")}};
    for (auto& s : shown) s.text->gameObject().addComponent<VyTextUpdater>()->number = s.number;
    frame();
    EXPECT_EQ(shown[0].text->text, "0");
    EXPECT_EQ(shown[1].text->text, "40");
    EXPECT_EQ(shown[2].text->text, "Select it");

    // The second 25 takes the score to 50, past the best of 40, so bestScore rises in memory while
    // the stored key keeps 40. Each call hangs its own label under the monitor, so child 1 reads
    // +25, the amount added, not the total.
    monitor->addScore(25);
    monitor->addScore(25);
    frame();
    EXPECT_EQ(shown[0].text->text, "50");
    EXPECT_EQ(shown[1].text->text, "50") << "the best follows the score";
    EXPECT_EQ(shown[3].text->text, "50");
    EXPECT_EQ(keys::monitorBestScore.get(), 40) << "the best score is not stored";
    ASSERT_EQ(monitorObj->transform().childCount(), 2);
    EXPECT_EQ(monitorObj->transform().child(1)->gameObject().getComponent<Text>()->text, "+25");
    EXPECT_EQ(monitorObj->transform().child(1)->gameObject().getComponent<Text>()->fontSize, 115);

    Transform& bouncy = shown[3].text->transform();
    // Both moments are needed: a label that never bounced would pass the second check alone.
    frames(6);
    EXPECT_LT(bouncy.localScale().x, 0.99f) << "a change of the score dips the label";
    frames(12);
    EXPECT_NEAR(bouncy.localScale().x, 1.0f, 1e-3) << "and it springs back";
}

TEST_F(InterfaceEffects, RewardLabelPopsUpThenShrinksAway) {
    auto* monitor = RectTransform::create("monitor", &canvas->transform())->gameObject().addComponent<Monitor>();
    Text* reward = label("reward", "");
    // Starting from scale 0 shows that the pop-up itself grows the label. Text, font size and x
    // are expected at once, before a frame runs.
    reward->transform().setLocalScale(Vec3(0));
    monitor->rewardLabel = reward;
    monitor->popUpRewardLabel("BONUS!");
    EXPECT_EQ(reward->text, "BONUS!");
    EXPECT_EQ(reward->fontSize, 124);
    EXPECT_NEAR(reward->transform().position().x, 1080 * 0.75f, 1e-3);
    // Running totals: 33 frames (0.55 s) fully grown, 57 frames (0.95 s) still at full size, 80
    // frames (about 1.33 s) shrunk to nothing.
    frames(33);
    EXPECT_NEAR(reward->transform().localScale().x, 1.0f, 1e-3);
    frames(24);
    EXPECT_NEAR(reward->transform().localScale().x, 1.0f, 1e-3) << "held until a second has passed";
    frames(23);
    EXPECT_NEAR(reward->transform().localScale().x, 0.0f, 1e-3);
}

} // namespace
