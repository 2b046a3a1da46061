// The one-shot track events: gravity after a delay, hiding, the event's clip,
// effects and camera jolt, the dropped and turned copy, the camera sway and
// its end, trees, doors, the card fan, turning panels, the leaping land, the
// card clip, thrown balls, effects that remove themselves, hidden meshes.
#include <gtest/gtest.h>

#include "TrackFixture.h"
#include "platform/anim/Animation.h"
#include "platform/core/Routine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "track/CamShakeEffect.h"
#include "track/HideAndSeek.h"
#include "track/HorrorTreeEffect.h"
#include "track/KillParticleEffect.h"
#include "track/MeshOffInHeirarchy.h"
#include "track/PeacockFeathersEffect.h"
#include "track/SlidingDoorEffect.h"
#include "track/SpawnObjectScript.h"
#include "track/ThrowObstacles.h"
#include "track/TriggerAnimationScript.h"
#include "track/TriggerChecker.h"
#include "track/TriggerEvent.h"
#include "track/landTrigger.h"

using namespace spin;
using namespace spin::tracktest;

namespace {
// The single track raises y by 10 units per second for the clip's one second, so the height of the
// animated object shows how far playback has come: y is 5 at half a second.
std::shared_ptr<AnimationClip> clip(const char* name) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = 1;
    c->tracks.push_back({"", [](float t) { return Vec3(0, 10 * t, 0); }, nullptr, nullptr});
    return c;
}

GameObject* mainCamera() {
    GameObject* cam = GameObject::create("Main Camera");
    cam->tag = "MainCamera";
    cam->addComponent<Camera>();
    return cam;
}
} // namespace

TEST(TriggerEvent, AddPhysicsGivesItsObjectsGravityTwoSecondsAfterTheTopPassesOnce) {
    GameObject* v = volume("Untagged");
    auto* e = v->addComponent<TriggerEvent>();
    e->selectFeature = SelectFeature::addPhysics;
    e->_applyPhysics.physicsDelay = 2;
    GameObject* rocks[2];
    for (int i = 0; i < 2; ++i) {
        rocks[i] = GameObject::create("Rock");
        // At z 50 the rocks are well outside the 10-unit volume at the origin, and without a
        // Rigidbody they hang still at y 30 until the event acts.
        rocks[i]->transform().setPosition({static_cast<float>(i) * 5, 30, 50});
        rocks[i]->addComponent<BoxCollider>()->setSize(Vec3(2));
        e->_applyPhysics.physicsObjects.emplace_back(rocks[i]);
    }
    GameObject* top = visitor();
    settle();
    enter(top, v);
    // The time is read after enter() has run its three frames, so the contact may lie up to 0.05 s
    // earlier. The 1.9 s that follow therefore end at most 1.95 s after it, still inside the delay
    // of 2.
    const float entered = Time::time;
    Engine::runGameSeconds(1.9f, frame);
    for (GameObject* r : rocks) {
        EXPECT_EQ(r->getComponent<Rigidbody>(), nullptr);
        EXPECT_FLOAT_EQ(r->transform().position().y, 30);
    }
    // Running to a fixed moment after the entry keeps the frames already spent from adding up.
    // About half a second of falling is left, which at 9.81 is some 1.2 units and enough to pass
    // below 29.
    Engine::runGameSeconds(entered + 2.5f - Time::time, frame);
    for (GameObject* r : rocks) {
        ASSERT_NE(r->getComponent<Rigidbody>(), nullptr);
        EXPECT_TRUE(r->getComponent<Rigidbody>()->useGravity());
        EXPECT_LT(r->transform().position().y, 29);
    }
    leave(top);
    enter(top, v);
    // Three seconds outlast the delay of 2, so a second Rigidbody from the repeated entry would be
    // there by now.
    Engine::runGameSeconds(3, frame);
    for (GameObject* r : rocks) EXPECT_EQ(r->getComponents<Rigidbody>().size(), 1u);
}

TEST(TriggerEvent, HidesPlaysItsClipSwitchesOnItsEffectAndJoltsTheCamera) {
    GameObject* cam = mainCamera();
    GameObject* target = GameObject::create("Target");
    GameObject* effect = GameObject::create("Effect");
    effect->setActive(false);

    GameObject* hideVolume = volume("Untagged", {0, 0, 0});
    auto* hide = hideVolume->addComponent<TriggerEvent>();
    hide->selectFeature = SelectFeature::HideTarget;
    hide->target = &target->transform();
    // The three delays differ so that the checks can fall between them: the jolt at 0.2 s, the
    // hiding at 0.5 s and the effect at 1.0 s. Effect and jolt run beside the selected feature
    // rather than in place of it.
    hide->_hideObject.hide_delay = 0.5f;
    hide->_particleEffect.particelEffect = effect;
    hide->_particleEffect.particleDelay = 1.0f;
    hide->cameraShake = true;
    hide->shakedelay = 0.2f;

    GameObject* sign = GameObject::create("Sign");
    auto* anim = sign->addComponent<Animation>();
    anim->playAutomatically = false;
    anim->addClip(clip("Take 001"));
    // The component is off and doesn't start by itself, so the event has to both enable it and
    // play the clip.
    anim->setEnabled(false);
    // Set 40 ahead, this box spans z 35 to 45 and the other -5 to 5, so the top is never in both.
    GameObject* animVolume = volume("Untagged", {0, 0, 40});
    auto* play = animVolume->addComponent<TriggerEvent>();
    play->selectFeature = SelectFeature::playAnimation;
    play->target = &sign->transform();

    GameObject* top = visitor();
    settle();
    enter(top, hideVolume);
    // With the frames spent in enter(), this is 0.3 to 0.35 s after the contact: past the jolt's
    // delay, short of the hiding's.
    Engine::runGameSeconds(0.3f, frame);
    EXPECT_TRUE(target->activeSelf());
    EXPECT_GT(math::length(cam->transform().localPosition()), 0.0f); // shaking
    // Now at 0.6 to 0.65 s, the target is gone while the effect still waits for its full second.
    Engine::runGameSeconds(0.3f, frame);
    EXPECT_FALSE(target->activeSelf());
    EXPECT_FALSE(effect->activeSelf());
    Engine::runGameSeconds(0.5f, frame);
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_NEAR(math::length(cam->transform().localPosition()), 0, 1e-4); // the shake settled

    enter(top, animVolume);
    EXPECT_TRUE(anim->enabled());
    EXPECT_TRUE(anim->isPlaying("Take 001"));
    Engine::runGameSeconds(0.5f, frame);
    // Half a second of the clip lifts the sign by about 5, so 3 leaves room for a few frames
    // either way.
    EXPECT_GT(sign->transform().position().y, 3);
}

TEST(SpawnObjectScript, BothFlagsDropACopyTurnedHalfRoundTaggedDead) {
    GameObject* v = volume("SpawnObject", {2, 0, 10});
    auto* s = v->addComponent<SpawnObjectScript>();
    // The template has a mesh but neither collider nor body. Whatever the copy has of these was
    // added by the spawner, and the box must match the mesh, 6 by 3 by 1.
    s->spawnObjectsTemplate = [] {
        GameObject* g = GameObject::create("Barrier");
        g->addComponent<MeshRenderer>(Meshes::box(Vec3(6, 3, 1)), nullptr);
        return g;
    };
    // The offset is added to the volume's own position: (2, 0, 10) + (0, 20, 30) puts the copy at
    // (2, 20, 40).
    s->ZSpacing = {0, 20, 30};
    s->DropEffect = true;
    s->RotateObjFlag = true;
    GameObject* top = visitor();
    settle();
    enter(top, v);
    std::vector<GameObject*> copies = GameObject::findGameObjectsWithTag("dead");
    ASSERT_EQ(copies.size(), 1u);
    GameObject* copy = copies[0];
    EXPECT_EQ(copy->name, "Barrier");
    EXPECT_LT(offBy(copy->transform(), {0, 180, 0}), 0.01f);
    auto* box = copy->getComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size(), Vec3(6, 3, 1));
    ASSERT_NE(copy->getComponent<Rigidbody>(), nullptr);
    // The copy is thrown down at 50 units per second. The tolerance of 1 covers the gravity gained
    // during the frames of enter(), about 0.5 at 9.81.
    EXPECT_NEAR(copy->getComponent<Rigidbody>()->velocity().y, -50, 1);
    EXPECT_NEAR(copy->transform().position().x, 2, 0.01f);
    EXPECT_NEAR(copy->transform().position().z, 40, 0.01f);
    Engine::runFrames(6, frame);
    // Six frames are 0.1 s, or 5 units at that speed, so a drop of 3 is passed easily, while
    // gravity alone would give about 0.05 in that time.
    EXPECT_LT(copy->transform().position().y, 20 - 3); // falling hard
    leave(top);
    enter(top, v);
    EXPECT_EQ(GameObject::findGameObjectsWithTag("dead").size(), 1u);
}

TEST(SpawnObjectScript, WrongOwnTagSpawnsNothing) {
    // The tag that counts here is the volume's own: the visitor is the same as in the test above,
    // where the volume was tagged "SpawnObject".
    GameObject* v = volume("Untagged");
    auto* s = v->addComponent<SpawnObjectScript>();
    s->spawnObjectsTemplate = [] { return GameObject::create("Barrier"); };
    GameObject* top = visitor();
    settle();
    enter(top, v);
    EXPECT_TRUE(GameObject::findGameObjectsWithTag("dead").empty());
    EXPECT_FALSE(s->objectSpawnFlag);
}

TEST(CamShakeEffect, SwaysEightNarrowingPairsIn3Point2SecondsAndIgnoresASecondEntry) {
    GameObject* cam = mainCamera();
    GameObject* v = volume("CameraShake");
    auto* shake = v->addComponent<CamShakeEffect>();
    GameObject* top = visitor();
    settle();
    EXPECT_EQ(shake->cam.get(), cam); // the main camera when none is set
    EXPECT_FLOAT_EQ(shake->LeftRotateAngle, -0.4f);
    enter(top, v);
    const float entered = Time::time;
    // Counted after the entry, so the running sway is included. An equal count after the second
    // entry means no further routine started, and one less at the end means the sway's routine has
    // finished.
    const std::size_t running = RoutineScheduler::activeCount();
    float widest = 0, steepest = 0;
    Engine::runGameSeconds(0.1f, frame);
    // A second entry while swaying starts nothing.
    leave(top);
    enter(top, v);
    EXPECT_EQ(RoutineScheduler::activeCount(), running);
    // Eight pairs in 3.2 s are 0.4 s each. The loop stops at 3.1 because the sway may have begun
    // up to 0.05 s before the recorded time, and the flag must still be false on every frame
    // checked.
    while (Time::time < entered + 3.1f) {
        Engine::runFrames(1, frame);
        widest = std::max(widest, std::fabs(cam->transform().localPosition().x));
        // The angle to the identity has no sign, so tilts to the left and to the right both count
        // towards the steepest.
        steepest = std::max(steepest, math::angle(cam->transform().localRotation(), math::identity()));
        EXPECT_FALSE(shake->shakeAnimAchieved);
    }
    // The offset eases towards the amplitude; the tilt reaches it.
    EXPECT_GT(widest, 0.05f);
    EXPECT_LE(widest, 0.4f);
    EXPECT_NEAR(steepest, 0.4f, 0.05f);
    // By 3.3 s the sway is over even if it began on the last frame of enter(), so the end values
    // can be read.
    Engine::runGameSeconds(entered + 3.3f - Time::time, frame);
    EXPECT_TRUE(shake->shakeAnimAchieved);
    EXPECT_EQ(shake->camMovingVelocity, 8);
    EXPECT_EQ(shake->LeftRotateAngle, 0);
    EXPECT_EQ(RoutineScheduler::activeCount(), running - 1);
    // And after the shake: nothing.
    leave(top);
    enter(top, v);
    Engine::runGameSeconds(0.5f, frame);
    EXPECT_EQ(shake->camMovingVelocity, 8);
    EXPECT_EQ(RoutineScheduler::activeCount(), running - 1);
}

TEST(HorrorTree, TriggerEnablesTheTreesWhichDropToYRangeInOneSecond) {
    GameObject* trees[2];
    GameObject* v = volume("HorrorTree");
    auto* checker = v->addComponent<TriggerChecker>();
    for (int i = 0; i < 2; ++i) {
        trees[i] = GameObject::create("Tree");
        trees[i]->transform().setPosition({static_cast<float>(i) * 6, 40, 60});
        auto* e = trees[i]->addComponent<HorrorTreeEffect>();
        // Disabled, the trees keep their height; being enabled by the checker is what starts their
        // drop.
        e->setEnabled(false);
        if (i == 1) e->yRange = 2;
        checker->horrorTrees.emplace_back(&trees[i]->transform());
    }
    GameObject* top = visitor();
    settle();
    // A full second is as long as the drop itself, so a tree that didn't wait for the trigger
    // would already be down.
    Engine::runGameSeconds(1, frame);
    EXPECT_FLOAT_EQ(trees[0]->transform().position().y, 40);
    enter(top, v);
    EXPECT_TRUE(checker->horrorTreeFlag);
    Engine::runGameSeconds(0.5f, frame);
    // Strictly between start and goal at half time: the tree glides down and doesn't jump.
    EXPECT_LT(trees[1]->transform().position().y, 40);
    EXPECT_GT(trees[1]->transform().position().y, 2);
    // This brings the time to at least 1.1 s, past the end of the drop. The exact comparison below
    // needs the last step to land on the goal, not merely come close.
    Engine::runGameSeconds(0.6f, frame);
    // Left at -999 the tree goes to -999: no sentinel here.
    EXPECT_EQ(trees[0]->transform().position(), Vec3(0, -999, 60));
    EXPECT_EQ(trees[1]->transform().position(), Vec3(6, 2, 60));
}

TEST(SlidingDoorEffect, WidensAndNarrowsOneSecondEachWay) {
    GameObject* door = GameObject::create("Door");
    door->transform().setLocalScale({2, 5, 1});
    auto* d = door->addComponent<SlidingDoorEffect>();
    d->scaleX = 6;
    Engine::runFrames(1, frame);
    // The clock has already advanced by the first frame, so one frame is taken off to get the
    // moment the widening began.
    const float t0 = Time::time - frame;
    EXPECT_EQ(d->originalScaleX, 2);
    // The moments it turns: each way ends on the exact scale, then the other begins.
    std::vector<float> turns;
    float previous = 2;
    int sense = 1;
    while (Time::time < t0 + 4.1f) {
        Engine::runFrames(1, frame);
        const float x = door->transform().localScale().x;
        // The sense is 1 while widening and -1 while narrowing, so a negative product means a
        // reversal: going from 6 to 5.9 while widening gives -0.1 and records a turn. A frame
        // without change gives 0 and doesn't count.
        if ((x - previous) * static_cast<float>(sense) < 0) {
            turns.push_back(Time::time - t0);
            sense = -sense;
        }
        // The limits are exact, with no tolerance: a step that overshot 2 or 6 even slightly would
        // fail here.
        EXPECT_GE(x, 2);
        EXPECT_LE(x, 6);
        EXPECT_EQ(door->transform().localScale().y, 5);
        previous = x;
    }
    ASSERT_EQ(turns.size(), 4u);
    // Turns are due at 1, 2, 3 and 4 s. Each shows only on a frame after it happens, hence the
    // allowance of three frames, 0.05 s.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(turns[k], 1.0f * static_cast<float>(k + 1), 3 * frame) << "turn " << k;
}

TEST(PeacockFeathersEffect, FlagsChooseWhereTheCardsStartAndWhereTheyTurn) {
    // One setting of the two flags with the angle the cards are put at and the angle each of the
    // eight ends at. With both flags set, the cards start at 0 and take the left-to-right targets.
    struct Case {
        bool ltr, rtl;
        float startZ; // NAN: left as placed (10)
        float targets[8];
    };
    const Case cases[] = {
        {true, false, 90, {90, 65, 40, 0, -40, -65, -90, 0}},
        {false, true, -90, {-90, -65, -40, 0, 40, 65, 90, 0}},
        {true, true, 0, {90, 65, 40, 0, -40, -65, -90, 0}},
        {false, false, NAN, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "leftToRight " << c.ltr << " rightToLeft " << c.rtl);
        Engine::reset();
        auto* fan = GameObject::create("Fan")->addComponent<PeacockFeathersEffect>();
        fan->leftToRight = c.ltr;
        fan->rightToLeft = c.rtl;
        std::vector<GameObject*> cards;
        for (int i = 0; i < 8; ++i) {
            cards.push_back(GameObject::create("Card"));
            // The cards are placed at 10 rather than 0, so a start left as placed can be told from
            // one that was set to 0.
            cards.back()->transform().setEulerAngles({0, 0, 10});
            fan->cardObjects.emplace_back(&cards.back()->transform());
        }
        Engine::runFrames(1, frame);
        ASSERT_EQ(fan->cardObjectsRot.size(), 8u);
        for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(fan->cardObjectsRot[i], c.targets[i]) << "card " << i;
        // After one frame of blending each card is still near its start.
        const float start = std::isnan(c.startZ) ? 10 : c.startZ;
        // The blend covers 2 * frame, or 1/30, of the remaining way per frame. From 0 towards 90
        // the first frame gives 3 degrees; from 10 towards 0 it gives about 9.67.
        EXPECT_NEAR(angleZ(cards[0]->transform()), start + (c.targets[0] - start) * 2 * frame, 1.5f);
        Engine::runGameSeconds(5, frame);
        // Such a blend nears its target without a fixed end. After 300 frames at 29/30 each, less
        // than 0.01 of even a 180-degree turn is left, well within 0.5.
        for (int i = 0; i < 8; ++i) EXPECT_NEAR(angleZ(cards[i]->transform()), c.targets[i], 0.5f) << "card " << i;
    }
}

TEST(HideAndSeek, AfterTheTopEntersThePanelsTurnTowardsTheirAngles) {
    GameObject* v = volume("HideAndSeek");
    auto* h = v->addComponent<HideAndSeek>();
    GameObject* panels[3];
    // One angle is negative to check the direction of turning; angleZ reports it as -70, not 290.
    const float angles[3] = {-70, 45, 90};
    for (int i = 0; i < 3; ++i) {
        panels[i] = GameObject::create("Panel");
        (i == 0 ? h->object1 : i == 1 ? h->object2 : h->object3) = &panels[i]->transform();
    }
    h->obj1RotZ = angles[0];
    h->obj2RotZ = angles[1];
    h->obj3RotZ = angles[2];
    GameObject* top = visitor();
    settle();
    // Nothing may turn while the top is still away, even though objects and angles are already
    // set.
    Engine::runGameSeconds(1, frame);
    for (GameObject* p : panels) EXPECT_EQ(p->transform().rotation(), math::identity());
    enter(top, v);
    Engine::runGameSeconds(5, frame);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(angleZ(panels[i]->transform()), angles[i], 0.5f);
}

TEST(landTrigger, MovesItsLand300AheadAndReArmsAfterOneSecond) {
    GameObject* land = GameObject::create("Land");
    GameObject* v = volume("Untagged");
    // The volume is a child of the land and travels with it, so after the first move it waits at z
    // 300. That is why the top is sent there for the next meeting.
    v->transform().setParent(&land->transform(), true);
    v->addComponent<landTrigger>();
    GameObject* top = visitor();
    settle();
    top->transform().setPosition({0, 0, 0});
    settle();
    EXPECT_FLOAT_EQ(land->transform().position().z, 300);
    top->transform().setPosition({0, 0, 300}); // met again at once
    settle();
    EXPECT_FLOAT_EQ(land->transform().position().z, 300);
    // The top has to leave first: staying inside would give no new entry once the second is over.
    leave(top);
    Engine::runGameSeconds(1.0f, frame);
    top->transform().setPosition({0, 0, 300});
    settle();
    // The step is relative to where the land stands, so the second move ends at 300 + 300 = 600.
    EXPECT_FLOAT_EQ(land->transform().position().z, 600);
}

TEST(TriggerAnimationScript, PlaysCardAnimOnEveryEntry) {
    GameObject* card = GameObject::create("Card");
    auto* anim = card->addComponent<Animation>();
    anim->playAutomatically = false;
    anim->addClip(clip("CardAnim"));
    GameObject* v = volume("Untagged");
    v->addComponent<TriggerAnimationScript>()->animObject = card;
    GameObject* top = visitor();
    settle();
    for (int entry = 0; entry < 2; ++entry) {
        enter(top, v);
        EXPECT_TRUE(anim->isPlaying("CardAnim")) << "entry " << entry;
        leave(top);
        // The clip lasts one second, so after 1.2 s it has run out and the next entry has to start
        // it afresh.
        Engine::runGameSeconds(1.2f, frame);
        EXPECT_FALSE(anim->isPlaying("CardAnim"));
    }
}

TEST(ThrowObstacles, EveryPointerPressThrowsADeadlyBallBackAlongTheTrack) {
    GameObject* thrower = GameObject::create("Thrower");
    thrower->transform().setPosition({0, 3, 100});
    thrower->addComponent<ThrowObstacles>();
    Engine::runFrames(1, frame);
    EXPECT_TRUE(GameObject::findGameObjectsWithTag("dead").empty());
    for (int press = 0; press < 2; ++press) {
        // Press and release each get a frame of their own, so the two rounds are seen as two
        // separate presses and not as one held pointer.
        Input::injectPointerDown({100, 100});
        Engine::runFrames(1, frame);
        Input::injectPointerUp({100, 100});
        Engine::runFrames(1, frame);
    }
    std::vector<GameObject*> balls = GameObject::findGameObjectsWithTag("dead");
    ASSERT_EQ(balls.size(), 2u);
    // A few physics steps let the throw show in both speed and place. At 400 units per second a
    // single frame already carries a ball more than 6 units back from z 100.
    Engine::runFrames(3, frame);
    for (GameObject* b : balls) {
        ASSERT_NE(b->getComponent<Rigidbody>(), nullptr);
        EXPECT_LT(b->getComponent<Rigidbody>()->velocity().z, -400);
        EXPECT_LT(b->transform().position().z, 100);
    }
}

TEST(KillParticleEffect, RemovesItsObjectAfterTimeToKill) {
    GameObject* fx = GameObject::create("Effect");
    fx->addComponent<KillParticleEffect>();
    // The reference tests false once the object is gone, which a plain pointer couldn't show. The
    // checks at 2.9 and 3.1 s bracket a life of three seconds.
    Ref<GameObject> ref = fx;
    Engine::runGameSeconds(2.9f, frame);
    EXPECT_TRUE(ref);
    Engine::runGameSeconds(0.2f, frame);
    EXPECT_FALSE(ref);
}

TEST(MeshOffInHeirarchy, HidesTheMeshesOfActiveDescendantsAndKeepsTheRoots) {
    auto mesh = Meshes::box();
    GameObject* root = GameObject::create("Group");
    auto* rootMesh = root->addComponent<MeshRenderer>(mesh, nullptr);
    GameObject* a = GameObject::create("A", &root->transform());
    auto* aMesh = a->addComponent<MeshRenderer>(mesh, nullptr);
    // A link without a mesh sits between the root and B, so the walk has to go on through it to
    // reach B's mesh.
    GameObject* plain = GameObject::create("NoMesh", &root->transform());
    GameObject* b = GameObject::create("B", &plain->transform());
    auto* bMesh = b->addComponent<MeshRenderer>(mesh, nullptr);
    GameObject* off = GameObject::create("Off", &root->transform());
    auto* offMesh = off->addComponent<MeshRenderer>(mesh, nullptr);
    // The object is switched off before the component's first frame. Its renderer is passed over
    // and stays enabled, so the mesh would show if the object were activated later.
    off->setActive(false);
    auto* m = root->addComponent<MeshOffInHeirarchy>();
    Engine::runFrames(1, frame);
    EXPECT_TRUE(rootMesh->enabled());
    EXPECT_FALSE(aMesh->enabled());
    EXPECT_FALSE(bMesh->enabled());
    EXPECT_TRUE(offMesh->enabled());
    EXPECT_EQ(m->i, 4);
}
