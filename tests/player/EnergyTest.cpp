// The energy bar's rules, the road glow of jump pads, the bloom pulses and
// the multiplier effects.
#include "tests/opponents/RaceFixture.h"

#include "core/ScoreManager.h"
#include "platform/render/Bloom.h"
#include "platform/render/MeshRenderer.h"
#include "player/BloomLerp.h"
#include "player/BloomThresholdLerp.h"
#include "player/EnergyLevel.h"
#include "player/GlowColorLerp.h"
#include "player/LattuPlayerDeathEffect.h"
#include "player/MatColorChangeScript.h"
#include "player/MultiplierEffectsController.h"

namespace racetest {

// A bar scene for the energy rules. The level is given two transforms: the fill pivot it scales
// and the spinner that carries the death effect, so its outcome can be read from the scene as well
// as from its own fields.
class EnergyTest : public RaceTest {
protected:
    EnergyLevel* energy = nullptr;
    LattuPlayerDeathEffect* death = nullptr;

    void SetUp() override {
        RaceTest::SetUp();
        buildSpine();
        GameObject* spinner = GameObject::create("Spinner");
        death = spinner->addComponent<LattuPlayerDeathEffect>();
        // Off from the start, so finding it enabled later shows that the energy running out
        // switched it on.
        death->setEnabled(false);
        GameObject* bar = GameObject::create("EnergyBar");
        GameObject* fill = GameObject::create("FillPivot", &bar->transform());
        energy = bar->addComponent<EnergyLevel>();
        energy->scalePointTimer = &fill->transform();
        energy->LattuDeathEffectObj = &spinner->transform();
        // Airborne before the first step, so the start-up frame takes nothing from the bar and
        // tests begin at a full 1.
        flags->isGrounded = false;
        steps();
    }
    // Raises the dash flag for exactly one step. Left up, it would still read as a dash in the
    // frames that follow, and the gap between two dashes could not be measured.
    void dashFrame() {
        RollOn::oppRollOnFlag = true;
        steps();
        RollOn::oppRollOnFlag = false;
    }
};

TEST_F(EnergyTest, NineSecondsOnTheGroundEndTheRunAndAirTimeDoesNotCount) {
    flags->isGrounded = false;
    // Twenty seconds is more than twice what empties the bar on the ground, so any airborne drain
    // would show.
    seconds(20);
    EXPECT_FLOAT_EQ(energy->scaleTimerX, 1) << "airborne";
    flags->isGrounded = true;
    // The bar loses 0.1 a second: 8.9 s leave 1 - 0.89 = 0.11. The run ends within the next 0.2 s,
    // so it ends with about a tenth still in the bar, not at zero.
    seconds(8.9f);
    EXPECT_FALSE(EnergyLevel::energyTimeOut);
    EXPECT_NEAR(energy->scalePointTimer->localScale().x, 0.11f, 0.005f);
    seconds(0.2f);
    EXPECT_TRUE(EnergyLevel::energyTimeOut);
    EXPECT_TRUE(gm->gameOverFlag);
    EXPECT_TRUE(death->enabled()) << "the death wobble";
    // Taken after the game over. Two more seconds of drain would cost another 0.2, more than is
    // left, so an unchanged value proves the drain has stopped.
    const float left = energy->scaleTimerX;
    seconds(2);
    EXPECT_EQ(energy->scaleTimerX, left) << "the drain stops at the game over";
    EXPECT_EQ(energy->scalePointTimer->localScale().x, left) << "the bar shows what is left";
}

TEST_F(EnergyTest, ACollectRefillsTheBar) {
    flags->isGrounded = false;
    // Airborne, so the step that follows shows the fill at 0.2 without draining it; the refill is
    // then measured from a known start.
    energy->scaleTimerX = 0.2f;
    steps();
    gm->energyReset = true;
    steps();
    EXPECT_FLOAT_EQ(energy->scaleTimerX, 1);
    // The level lowers the request itself, so one collect gives one refill.
    EXPECT_FALSE(gm->energyReset);
    // Half way from 0.2 to 1 is 0.6. The energy value is already full here; only the drawn fill
    // lags behind it.
    EXPECT_NEAR(energy->scalePointTimer->localScale().x, 0.6f, 1e-4f) << "the fill grows back half way at once";
    // The second step lands on the full 1, not on the 0.8 that another halving of the distance
    // would give.
    steps();
    EXPECT_FLOAT_EQ(energy->scalePointTimer->localScale().x, 1);
}

// A dash halves the energy unless another did so less than a second before. With a gap of 0.5 s
// the second dash is ignored and 1 becomes 0.5; with 1.1 s both count and 1 becomes 0.25.
TEST_F(EnergyTest, DashesWithinASecondHalveTheEnergyOnce) {
    flags->isGrounded = false;
    struct Case {
        float gap;
        float expected;
    };
    for (const Case& c : {Case{0.5f, 0.5f}, Case{1.1f, 0.25f}}) {
        energy->scaleTimerX = 1;
        // Lets the last dash of the previous case go out of the one-second window. Otherwise the
        // first dash of this case would be ignored and the second case would end at 0.5.
        seconds(1.2f);
        dashFrame();
        seconds(c.gap);
        dashFrame();
        EXPECT_FLOAT_EQ(energy->scaleTimerX, c.expected) << "gap " << c.gap;
    }
}

TEST_F(EnergyTest, TheDrainStopsOnceTheLevelIsComplete) {
    flags->isGrounded = true;
    flags->isLevelComplete = true;
    // Longer than the nine seconds that end a run on the ground, so the full bar is due to the
    // completed level alone.
    seconds(12);
    EXPECT_FALSE(EnergyLevel::energyTimeOut);
    EXPECT_FALSE(gm->gameOverFlag) << "a won level is not reported lost";
    EXPECT_FLOAT_EQ(energy->scaleTimerX, 1);
}

TEST_F(RaceTest, ASecondJumpPadKeepsTheRoadYellowUntilItsOwnReset) {
    GameObject* g = GameObject::create("RoadGlow");
    auto* glow = g->addComponent<MatColorChangeScript>();
    glow->fromMat = std::make_shared<Material>();
    steps();
    // Fetches the colour from roadMat at each call, so the same lambda serves all three moments.
    auto shown = [&] { return glow->roadMat->getColor(Material::glowColorProperty); };
    MatColorChangeScript::jumpFlag = true;
    seconds(1.0f);
    EXPECT_EQ(shown(), MatColorChangeScript::flashColor());
    MatColorChangeScript::jumpFlag = true; // a second pad 1 s after the first
    seconds(1.0f);                         // past the first pad's reset (1.8 s)
    EXPECT_EQ(shown(), MatColorChangeScript::flashColor());
    // Now 2.9 s after the first pad and 1.9 s after the second, just past the second pad's own 1.8
    // s.
    seconds(0.9f); // past the second pad's (2.8 s)
    EXPECT_EQ(shown(), MatColorChangeScript::restColor());
}

TEST_F(RaceTest, ABloomPulseRisesFallsAndSwitchesItselfOff) {
    GameObject* cam = GameObject::create("Camera");
    Bloom* bloom = cam->addComponent<Bloom>();
    auto* pulse = cam->addComponent<BloomLerp>();
    // Kept off while the range is set, because enabling is what writes the minimum into the bloom:
    // the next check finds 0.5 before any further step has run.
    pulse->setEnabled(false);
    pulse->minRange = 0.5f;
    pulse->maxRange = 1.1f;
    steps();
    pulse->setEnabled(true);
    EXPECT_FLOAT_EQ(bloom->bloomIntensity, 0.5f);
    seconds(0.25f);
    EXPECT_NEAR(bloom->bloomIntensity, 0.5f + 1.2f * 0.25f, 0.03f) << "+1.2 per second";
    float peak = 0;
    // The step limit makes a pulse that does not end fail the check below instead of looping for
    // ever.
    for (int i = 0; i < 200 && pulse->enabled(); ++i) {
        steps();
        peak = std::max(peak, bloom->bloomIntensity);
    }
    EXPECT_FALSE(pulse->enabled());
    EXPECT_GE(peak, 1.1f);
    EXPECT_FLOAT_EQ(bloom->bloomIntensity, 0.5f);
    pulse->setEnabled(true);
    steps(3);
    EXPECT_GT(bloom->bloomIntensity, 0.5f) << "runs again when enabled again";
}

namespace {
// The second parameter only selects the overload: the pulse's type decides which bloom field the
// shared check watches.
float& pulsedValue(Bloom& b, BloomLerp*) {
    return b.bloomIntensity;
}
float& pulsedValue(Bloom& b, BloomThresholdLerp*) {
    return b.bloomThreshold;
}
} // namespace

// One check serves both pulse types. It is a template, so a pulse only needs the same range and
// speed fields and a pulsedValue overload.
class BloomPulseTest : public RaceTest {
protected:
    // Switched off on its way down and on again, a pulse runs one whole pulse
    // again: it rises at its fade-in speed, never falls below its minimum, and
    // switches itself off at the minimum within one rise and one fall.
    template <class Pulse>
    void checkPulseSwitchedOffWhileFalling(const char* what) {
        SCOPED_TRACE(what);
        GameObject* cam = GameObject::create("Camera");
        Bloom* bloom = cam->addComponent<Bloom>();
        auto* pulse = cam->addComponent<Pulse>();
        pulse->setEnabled(false);
        pulse->minRange = 0.5f;
        pulse->maxRange = 1.1f;
        pulse->fadeInSpeed = 12; // +1.2 a second
        pulse->fadeOutSpeed = 6; // -0.6 a second
        steps();
        float& value = pulsedValue(*bloom, pulse);
        pulse->setEnabled(true);
        seconds(0.5f + 0.5f); // the whole rise, then half way down
        // The rise of 0.6 takes 0.5 s at 1.2 a second; the next 0.5 s of falling at 0.6 a second
        // brings 1.1 down to about 0.8, well clear of both ends.
        ASSERT_TRUE(pulse->enabled());
        ASSERT_LT(value, 1.05f) << "falling";
        pulse->setEnabled(false);
        steps();
        pulse->setEnabled(true);
        // Enabling goes back to the minimum at once, before a step runs, instead of going on from
        // about 0.8.
        EXPECT_FLOAT_EQ(value, 0.5f);
        seconds(0.25f);
        EXPECT_NEAR(value, 0.5f + 1.2f * 0.25f, 0.03f) << "rises at the fade-in speed";
        float lowest = value;
        for (int i = 0; i < 90 && pulse->enabled(); ++i) { // the rest of one rise (0.25 s) and fall (1 s), and a little
            steps();
            lowest = std::min(lowest, value);
        }
        EXPECT_FALSE(pulse->enabled()) << "ends within its cycle";
        EXPECT_FLOAT_EQ(value, 0.5f);
        EXPECT_GE(lowest, 0.5f);
        // Removed before the other pulse type has its turn, so the two checks do not share a
        // camera.
        destroy(cam);
        steps();
    }
};

TEST_F(BloomPulseTest, SwitchedOffWhileFallingItRunsOneWholePulseWhenSwitchedOnAgain) {
    checkPulseSwitchedOffWhileFalling<BloomLerp>("intensity");
    checkPulseSwitchedOffWhileFalling<BloomThresholdLerp>("threshold");
}

TEST_F(RaceTest, AGlowPulseEasesMostOfTheWayToItsTargetAndBack) {
    auto mat = std::make_shared<Material>();
    mat->glowColor = Color(0, 0, 1, 1);
    GameObject* g = GameObject::create("Glowing");
    g->addComponent<MeshRenderer>(Meshes::quad(), mat);
    auto* pulse = g->addComponent<GlowColorLerp>();
    const float frame = 1.0f / 60.0f;
    Engine::runFrames(1, frame);
    Engine::runFrames(47, frame); // the rest of the first 0.8 s
    // 48 per-frame steps of 4 %: 1 - 0.96^48, about 86 % of the way to yellow.
    const float toward = 1 - std::pow(0.96f, 48.0f);
    // Blue going to yellow raises red from 0 to about 0.86 while blue falls from 1 to about 0.14.
    EXPECT_NEAR(mat->glowColor.r, toward, 0.03f);
    EXPECT_NEAR(mat->glowColor.b, 1 - toward, 0.03f);
    Engine::runFrames(48, frame);
    // Another 48 steps of 4 % leave 0.14 of the 0.86, so red is near 0.12 and blue near 0.88; the
    // bounds leave room for the frame on which the pulse turns.
    EXPECT_LT(mat->glowColor.r, 0.25f) << "back toward where it began";
    EXPECT_GT(mat->glowColor.b, 0.75f);
    EXPECT_EQ(pulse->actualCurrentColor, Color(0, 0, 1, 1));
}

// Effect i belongs to multiplier i + 2, so six effects cover x2 to x7. x1 shows none, x2 shows
// effect 0, x5 effect 3 and x7 effect 5; each change must also hide the effect shown before.
TEST_F(RaceTest, EachMultiplierShowsOnlyItsOwnEffect) {
    GameObject* m = GameObject::create("Managers");
    auto* score = m->addComponent<ScoreManager>();
    auto* effects = m->addComponent<MultiplierEffectsController>();
    for (int i = 0; i < 6; ++i) effects->effects.emplace_back(GameObject::create("Effect" + std::to_string(i)));
    for (int multiplier : {1, 2, 5, 7}) {
        score->multiplier = multiplier;
        steps();
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(effects->effects[static_cast<std::size_t>(i)]->activeSelf(), multiplier == i + 2)
                << "x" << multiplier << " effect " << i;
    }
}

} // namespace racetest
