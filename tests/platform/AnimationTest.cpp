// Clip players and state animators stepped on game time.
#include <gtest/gtest.h>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace spin {
namespace {

// A clip that moves the object along x from 0 to `to` over `length` seconds.
ClipHandle slide(std::string name, float to, float length = 1, WrapMode wrap = WrapMode::Once) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->length = length;
    c->wrapMode = wrap;
    // A track is a path, then the curves for position, rotation and scale; a null curve is a
    // channel the clip does not drive. The lambda copies `to` because the clip outlives this call.
    c->tracks.push_back({"", [to](float t) { return Vec3(to * t, 0, 0); }, nullptr, nullptr});
    return c;
}

// A clip that holds the object at height y.
ClipHandle hold(std::string name, float y, float length = 1) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->length = length;
    // Looping a constant pose gives the same y at any clip time, so during a cross-fade the height
    // depends on the blend weight alone.
    c->wrapMode = WrapMode::Loop;
    c->tracks.push_back({"", [y](float) { return Vec3(0, y, 0); }, nullptr, nullptr});
    return c;
}

void runSeconds(float s) {
    // Steps of a sixtieth of a second: 0.5 s is about 30 frames. The tolerances on moving poses
    // leave room for a frame more or less.
    Engine::runGameSeconds(s, 1.0f / 60.0f);
}

Animation* player(GameObject*& obj) {
    obj = GameObject::create("Hand");
    auto* a = obj->addComponent<Animation>();
    // Nothing may start by itself here; the tests using this helper call play() and count time
    // from that call.
    a->playAutomatically = false;
    return a;
}

TEST(ClipPlayer, PlaysANamedClipAtItsSpeedShowsTheEndAndStops) {
    GameObject* obj = nullptr;
    Animation* anim = player(obj);
    anim->addClip(slide("HandAnim", 10));
    ASSERT_TRUE(anim->play("HandAnim"));
    runSeconds(0.5f);
    EXPECT_NEAR(obj->transform().position().x, 5, 0.2f);
    EXPECT_TRUE(anim->isPlaying("HandAnim"));
    // Half the clip is left. At speed 2, 0.3 s covers 0.6 s of it and passes the end; at speed 1
    // the clip would only be at 0.8 and still playing.
    anim->state("HandAnim")->speed = 2;
    runSeconds(0.3f);
    EXPECT_FALSE(anim->isPlaying());
    // Compared exactly, since the last frame must show the clip's end and not the last time
    // sampled before it.
    EXPECT_FLOAT_EQ(obj->transform().position().x, 10) << "the end pose stays after a clip that plays once";
    // Playing again starts over.
    anim->play("HandAnim");
    runSeconds(0.1f);
    // Even if the speed of 2 still applies, 0.1 s from the start gives x near 2; a clip that had
    // not started over would still be at 10.
    EXPECT_LT(obj->transform().position().x, 3);
}

TEST(ClipPlayer, WrapModesDecideWhatHappensPastTheEnd) {
    struct Case {
        WrapMode wrap;
        float x; // after 1.25 s of a 1 s clip to 10
        bool playing;
    };
    // At 1.25 s the clip is 0.25 s past its end: Loop starts over and shows 0.25 (x 2.5), PingPong
    // runs back to 0.75 (x 7.5). ClampForever and Once both show 10, and only isPlaying tells them
    // apart.
    for (Case c : {Case{WrapMode::Loop, 2.5f, true}, Case{WrapMode::PingPong, 7.5f, true},
                   Case{WrapMode::ClampForever, 10, true}, Case{WrapMode::Once, 10, false}}) {
        Engine::reset();
        GameObject* obj = nullptr;
        Animation* anim = player(obj);
        anim->addClip(slide("Move", 10, 1, c.wrap));
        anim->play("Move");
        runSeconds(1.25f);
        EXPECT_NEAR(obj->transform().position().x, c.x, 0.25f) << static_cast<int>(c.wrap);
        EXPECT_EQ(anim->isPlaying(), c.playing) << static_cast<int>(c.wrap);
    }
}

TEST(ClipPlayer, RewindShowsTheStartAndPlayingOneClipStopsTheOther) {
    GameObject* obj = nullptr;
    Animation* anim = player(obj);
    anim->addClip(slide("A", 10, 1, WrapMode::Loop));
    anim->addClip(slide("B", -10, 1, WrapMode::Loop));
    anim->play("A");
    runSeconds(0.5f);
    anim->rewind();
    // No frame runs between the rewind and this check, so rewind itself has to write the start
    // pose.
    EXPECT_FLOAT_EQ(obj->transform().position().x, 0);
    EXPECT_TRUE(anim->isPlaying("A")) << "rewinding does not stop";
    anim->play("B");
    EXPECT_FALSE(anim->isPlaying("A"));
    runSeconds(0.5f);
    // B counts from its own start: 0.5 s of a clip to -10 gives -5, whatever time A had reached.
    EXPECT_NEAR(obj->transform().position().x, -5, 0.2f);
}

TEST(ClipPlayer, TracksReachDescendantsByPathAndSkipMissingOnes) {
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    {
        ConstructionScope prefab; // as a prefab builds it: the clip is set before the player wakes
        root = GameObject::create("Card");
        body = GameObject::create("Body", &root->transform());
        GameObject::create("Face", &body->transform());
        auto c = std::make_shared<AnimationClip>();
        c->name = "CardAnim";
        c->tracks.push_back({"Body/Face", nullptr, [](float t) { return math::euler(0, 90 * t, 0); }, nullptr});
        // No object has this path. The track must be dropped without stopping the one after it,
        // and 99 is far enough out to show if it landed on the root, whose position is checked at
        // the end.
        c->tracks.push_back({"Body/Nowhere", [](float) { return Vec3(99); }, nullptr, nullptr});
        c->tracks.push_back({"Body", nullptr, nullptr, [](float t) { return Vec3(1 + t); }});
        root->addComponent<Animation>()->clip = c;
    }
    runSeconds(1.0f); // playAutomatically: it started when it woke
    EXPECT_NEAR(root->transform().find("Body/Face")->localEulerAngles().y, 90, 0.5f);
    EXPECT_NEAR(body->transform().localScale().x, 2, 1e-3f);
    EXPECT_EQ(root->transform().position(), Vec3(0));
}

TEST(ClipPlayer, UnknownClipLogsOneLineAndChangesNothing) {
    GameObject* obj = nullptr;
    Animation* anim = player(obj);
    anim->addClip(slide("A", 10));
    LogCapture log;
    // The capture still has to count the error while the log is quiet. The setting is static, so
    // it is turned back off before the test ends.
    Log::setQuiet(true);
    EXPECT_FALSE(anim->play("Take 001"));
    Log::setQuiet(false);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains("Take 001"));
    EXPECT_FALSE(anim->isPlaying());
}

std::shared_ptr<AnimatorController> bikeController() {
    auto c = std::make_shared<AnimatorController>();
    // Order matters, as the animator starts in the first state. With heights 0 and 10, y reads
    // directly as ten times the fade's weight.
    c->states.push_back({"stillBike", hold("still", 0, 1)});
    c->states.push_back({"dropEffectBike", hold("drop", 10, 1)});
    return c;
}

TEST(StateAnimator, StartsInTheFirstStateAndCrossFadesOverAShareOfItsLength) {
    GameObject* bike = GameObject::create("Bike");
    auto* animator = bike->addComponent<Animator>();
    animator->controller = bikeController();
    // The animator gets a frame to enter its first state before the state is read and a fade
    // starts from it.
    Engine::runFrames(1);
    EXPECT_EQ(animator->currentStateName(), "stillBike");
    // The second argument is a share of the state's length, not seconds. Both clips last 1 s, so a
    // share of 1 is a fade of 1 s, and 0.5 s gives y near 5.
    ASSERT_TRUE(animator->crossFade("dropEffectBike", 1));
    runSeconds(0.5f);
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_NEAR(bike->transform().position().y, 5, 0.3f) << "half way through the fade";
    // Brings the fade to 1.05 s, just past its end, so the target's pose must stand alone at
    // exactly 10.
    runSeconds(0.55f);
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_EQ(animator->currentStateName(), "dropEffectBike");
    EXPECT_FLOAT_EQ(bike->transform().position().y, 10);
    // A fade of length 0 switches at once.
    animator->crossFade("stillBike", 0);
    Engine::runFrames(1);
    EXPECT_FLOAT_EQ(bike->transform().position().y, 0);
}

TEST(StateAnimator, ADisabledAnimatorFreezesThePoseAndUnknownStatesAreRefused) {
    GameObject* bike = GameObject::create("Bike");
    auto* animator = bike->addComponent<Animator>();
    animator->controller = bikeController();
    Engine::runFrames(1);
    animator->crossFade("dropEffectBike", 1);
    runSeconds(0.25f);
    // A quarter into the fade y is near 2.5, away from both end poses. Had the fade gone on for
    // the next 0.5 s it would be near 7.5, so an equal value shows a real freeze.
    const float y = bike->transform().position().y;
    animator->setEnabled(false);
    runSeconds(0.5f);
    EXPECT_FLOAT_EQ(bike->transform().position().y, y);
    LogCapture log;
    Log::setQuiet(true);
    // Asked while the animator is disabled and in mid-fade: the refusal must come before anything
    // of the current fade is replaced.
    EXPECT_FALSE(animator->crossFade("flyBike", 1));
    Log::setQuiet(false);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(animator->isInTransition()) << "the fade in progress is kept";
}

} // namespace
} // namespace spin
