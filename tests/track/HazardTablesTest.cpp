// Two tables over every hazard and event kind: at time scale 0.5 each
// duration, wait and re-arm takes twice the real time; and entries by
// anything not tagged "Player" set nothing going.
#include <gtest/gtest.h>

#include <functional>

#include "TrackFixture.h"
#include "platform/anim/Animation.h"
#include "platform/core/Routine.h"
#include "platform/render/Camera.h"
#include "track/AxisRotationScript.h"
#include "track/CamShakeEffect.h"
#include "track/HammerCannons.h"
#include "track/HammerEffect.h"
#include "track/HideAndSeek.h"
#include "track/HorrorTreeEffect.h"
#include "track/KillParticleEffect.h"
#include "track/MoveCubeTrigger.h"
#include "track/NewHammerEffect.h"
#include "track/NewRotatingCannons.h"
#include "track/PeacockFeathersEffect.h"
#include "track/RotatingCannons.h"
#include "track/RotatingCannonsRoutine.h"
#include "track/RotatingHammer.h"
#include "track/RotatingRollingGuage.h"
#include "track/SideRolling.h"
#include "track/SlidingDoorEffect.h"
#include "track/SpawnObjectScript.h"
#include "track/TriggerAnimationScript.h"
#include "track/TriggerChecker.h"
#include "track/TriggerEvent.h"
#include "track/landTrigger.h"

using namespace spin;
using namespace spin::tracktest;

namespace {
using Done = std::function<bool()>;

// The top's collider, handed straight to a volume's entry handler so that
// the clock starts at the entry itself.
Collider& topCollider() {
    // A Ref tests false once its object is destroyed, so this static can outlive a scene: the
    // visitor is built again when the old one is gone and reused otherwise. A raw pointer here
    // would dangle.
    static Ref<GameObject> top;
    if (!top) top = visitor();
    return *top->getComponent<Collider>();
}

// The default height of 20 keeps the cube away from the y of 0 that the drop case waits for, so
// that case cannot be done before it starts.
GameObject* cube(Vec3 at = Vec3(0, 20, 0)) {
    GameObject* c = GameObject::create("Cube");
    c->transform().setPosition(at);
    return c;
}

// The timed cases call the handler themselves, so the volume's place does not matter to the clock.
// The driven object is set here, before the first frame.
MoveCubeTrigger* trigger(const char* tag, GameObject* driven) {
    auto* t = volume(tag, {0, 0, 200})->addComponent<MoveCubeTrigger>();
    t->droppingCube = &driven->transform();
    return t;
}

// The whole angle away from no rotation, without axis or sign, so the same 90 degree check serves
// left and right turns about any axis.
float turned(const GameObject* g) {
    return math::angle(g->transform().rotation(), math::identity());
}

// One row of the timing table. `start` is called once for each time scale, each time after a
// reset, so it must build everything afresh and keep nothing from the earlier run.
struct TimedCase {
    const char* name;
    float gameSeconds; // when the moment comes at time scale 1 (<0: only the ratio is checked)
    // Builds the hazard (its first frame has run) and sets it going; returns
    // the test for the moment measured.
    std::function<Done()> start;
};

std::vector<TimedCase> timedCases() {
    return {
        {"Hurdles re-arm", 3.0f,
         [] {
             auto* t = trigger("Hurdles", cube());
             Engine::runFrames(1, frame);
             // The entry comes after the component's first frame and sets `triggered` within the
             // call. The check is first made before any further frame, so a flag set later would
             // read as re-armed at once and break the lower time bound.
             t->onTriggerEnter(topCollider());
             return Done([t] { return !t->triggered; });
         }},
        {"Hurdles drop", 1.0f,
         [] {
             GameObject* c = cube();
             auto* t = trigger("Hurdles", c);
             t->yRange = 0;
             Engine::runFrames(1, frame);
             t->onTriggerEnter(topCollider());
             // An exact comparison works as the drop must finish on its target of 0, not merely
             // near it.
             return Done([c] { return c->transform().position().y == 0; });
         }},
        {"MovingCylinders slide", 0.5f,
         [] {
             GameObject* c = cube();
             auto* t = trigger("MovingCylinders", c);
             t->xRange = 5;
             Engine::runFrames(1, frame);
             t->onTriggerEnter(topCollider());
             // The slide is the only routine in the fresh scene, so an empty scheduler marks its
             // end without needing to know the final position.
             return Done([] { return RoutineScheduler::activeCount() == 0; });
         }},
        {"MovingCylinders endless leg", 0.5f,
         [] {
             GameObject* c = cube();
             auto* t = trigger("MovingCylinders", c);
             t->cylinderMotion = true;
             Engine::runFrames(1, frame);
             t->onTriggerEnter(topCollider());
             // The leg ends with a jump to its end, which no blend step makes.
             return Done([c] { return c->transform().position().x > 7.5f; });
         }},
        {"SideRolling", 0.5f,
         [] {
             GameObject* c = cube(Vec3(0));
             c->addComponent<SideRolling>();
             // Starts from the origin because the check reads x directly: 4 units in 0.5 s means 8
             // units a second.
             return Done([c] { return c->transform().position().x >= 4; });
         }},
        {"RotatingRollingGuage", 0.5f,
         [] {
             GameObject* c = cube();
             c->addComponent<RotatingRollingGuage>()->rotateLeft = true;
             // A quarter turn at 180 degrees a second takes 0.5 s. The hammer and cannon handles
             // further down are timed by the same sum.
             return Done([c] { return turned(c) >= 90; });
         }},
        {"HammerEffect forward", 2.7f,
         [] {
             GameObject* pivot = cube();
             auto* h = GameObject::create("Hammer")->addComponent<HammerEffect>();
             h->handle = &pivot->transform();
             h->rotateForward = true;
             // The pivot starts at rest, so "back at rest" alone would be true at once. The flag
             // first records that the swing came within a degree of its 82 degree end. It is
             // shared because it must outlive this call and survive copies of the std::function.
             auto down = std::make_shared<bool>(false);
             return Done([pivot, down] {
                 if (turned(pivot) > 81) *down = true;
                 return *down && turned(pivot) < 0.01f;
             });
         }},
        {"NewHammerEffect down and held", 1.7f,
         [] {
             GameObject* g = cube();
             g->addComponent<NewHammerEffect>()->rotateLeft = true;
             auto down = std::make_shared<bool>(false);
             return Done([g, down] {
                 // Waits for the moment the hammer leaves the down pose: 0.5 s to reach 40 degrees
                 // plus 1.2 s held gives 1.7 s. Without the flag the start pose of -40 would
                 // already count as having left.
                 if (offBy(g->transform(), {0, 0, 40}) < 0.01f) *down = true;
                 return *down && offBy(g->transform(), {0, 0, 40}) > 0.01f;
             });
         }},
        {"RotatingHammer", 0.5f,
         [] {
             GameObject* handle = cube();
             auto* h = GameObject::create("Hammer")->addComponent<RotatingHammer>();
             h->cannonHandle = &handle->transform();
             h->rotateLeft = true;
             return Done([handle] { return turned(handle) >= 90; });
         }},
        {"HammerCannons", 0.5f,
         [] {
             GameObject* handle = cube();
             auto* h = GameObject::create("Cannon")->addComponent<HammerCannons>();
             h->cannonHandle = &handle->transform();
             h->rotateRight = true;
             return Done([handle] { return turned(handle) >= 90; });
         }},
        {"RotatingCannons", 0.5f,
         [] {
             GameObject* handle = cube();
             auto* c = GameObject::create("Cannon")->addComponent<RotatingCannons>();
             c->cannonHandle = &handle->transform();
             c->rotateLeft = true;
             return Done([handle] { return turned(handle) >= 90; });
         }},
        {"RotatingCannonsRoutine cycle", 4.0f,
         [] {
             GameObject* g = cube();
             g->addComponent<RotatingCannonsRoutine>()->LeftRotation = true;
             auto seen = std::make_shared<bool>(false);
             return Done([g, seen] {
                 // The sweep visits -90, 0, 90 and 0, one second each. Waiting for 90 first rules
                 // out the zero headings at the start and at 2 s, leaving the one at 4 s.
                 if (offBy(g->transform(), {0, 90, 0}) < 0.01f) *seen = true;
                 return *seen && turned(g) < 0.01f;
             });
         }},
        {"NewRotatingCannons", 1.1f,
         [] {
             GameObject* g = cube();
             g->addComponent<NewRotatingCannons>()->clockWiseDirection = true;
             // Headings of 180 and -180 are the same rotation, so this check holds for the
             // clockwise turn too. The tight limit is met by the jump to the exact half turn, at
             // 1.1 s.
             return Done([g] { return offBy(g->transform(), {0, 180, 0}) < 0.01f; });
         }},
        {"AxisRotationScript", 1.0f / 3.0f,
         [] {
             GameObject* g = cube();
             auto* a = g->addComponent<AxisRotationScript>();
             a->rotateInZ = true;
             a->clockWiseDirection = true;
             // The spinner turns 270 degrees a second, so a quarter turn takes a third of a
             // second.
             return Done([g] { return turned(g) >= 90; });
         }},
        {"TriggerEvent physics delay", 2.0f,
         [] {
             GameObject* rock = cube();
             auto* e = volume("Untagged", {0, 0, 200})->addComponent<TriggerEvent>();
             e->selectFeature = SelectFeature::addPhysics;
             e->_applyPhysics.physicsDelay = 2;
             e->_applyPhysics.physicsObjects.emplace_back(rock);
             Engine::runFrames(1, frame);
             e->onTriggerEnter(topCollider());
             // The rock is built without a Rigidbody, so the first sight of one marks the end of
             // the delay.
             return Done([rock] { return rock->getComponent<Rigidbody>() != nullptr; });
         }},
        {"TriggerEvent hide delay", 1.0f,
         [] {
             GameObject* target = cube();
             auto* e = volume("Untagged", {0, 0, 200})->addComponent<TriggerEvent>();
             e->selectFeature = SelectFeature::HideTarget;
             e->target = &target->transform();
             e->_hideObject.hide_delay = 1;
             Engine::runFrames(1, frame);
             e->onTriggerEnter(topCollider());
             return Done([target] { return !target->activeSelf(); });
         }},
        {"HorrorTreeEffect", 1.0f - frame,
         [] {
             GameObject* tree = cube();
             tree->addComponent<HorrorTreeEffect>()->yRange = 0;
             // The tree needs no entry and begins in this frame, before realSecondsUntil starts
             // counting. That is why the expected time is one frame short of a second.
             Engine::runFrames(1, frame);
             return Done([] { return RoutineScheduler::activeCount() == 0; });
         }},
        {"SlidingDoorEffect", 1.0f,
         [] {
             GameObject* door = cube();
             door->addComponent<SlidingDoorEffect>()->scaleX = 4;
             // The moment it starts to narrow again.
             auto wide = std::make_shared<bool>(false);
             // The door must first come within 0.001 of its full width of 4, then drop below 3.99.
             // The gap between the two limits keeps the last steps of widening from being taken
             // for narrowing.
             return Done([door, wide] {
                 const float x = door->transform().localScale().x;
                 if (x > 3.999f) *wide = true;
                 return *wide && x < 3.99f;
             });
         }},
        {"CamShakeEffect", 3.2f,
         [] {
             // The tagged camera exists before the volume's first frame and `cam` is left unset,
             // so this case covers the effect finding its camera; the trigger table below hands
             // one over instead.
             GameObject* cam = GameObject::create("Main Camera");
             cam->tag = "MainCamera";
             cam->addComponent<Camera>();
             auto* s = volume("CameraShake", {0, 0, 200})->addComponent<CamShakeEffect>();
             Engine::runFrames(1, frame);
             s->onTriggerEnter(topCollider());
             return Done([s] { return s->shakeAnimAchieved; });
         }},
        {"landTrigger re-arm", 1.0f,
         [] {
             GameObject* land = cube();
             GameObject* v = volume("Untagged", {0, 0, 200});
             // The effect moves the parent of its volume, so the volume has to hang under a land
             // object before its first frame.
             v->transform().setParent(&land->transform(), true);
             auto* l = v->addComponent<landTrigger>();
             Engine::runFrames(1, frame);
             l->onTriggerEnter(topCollider());
             return Done([l] { return !l->moving; });
         }},
        {"KillParticleEffect", 3.0f,
         [] {
             // Held by Ref because the moment measured is the object's own destruction, which a
             // raw pointer could not show.
             Ref<GameObject> fx = cube();
             fx->addComponent<KillParticleEffect>();
             return Done([fx] { return !fx; });
         }},
        {"PeacockFeathersEffect", -1,
         [] {
             auto* fan = GameObject::create("Fan")->addComponent<PeacockFeathersEffect>();
             fan->leftToRight = true;
             GameObject* last = nullptr;
             // Seven cards are dealt into the fan and only the last is watched. It has no nominal
             // time, so the case is judged by the ratio between the two scales alone.
             for (int i = 0; i < 7; ++i) {
                 last = cube();
                 fan->cardObjects.emplace_back(&last->transform());
             }
             return Done([last] { return offBy(last->transform(), {0, 0, -90}) < 1; });
         }},
        {"HideAndSeek", -1,
         [] {
             GameObject* panel = cube();
             auto* h = volume("HideAndSeek", {0, 0, 200})->addComponent<HideAndSeek>();
             h->object1 = &panel->transform();
             h->obj1RotZ = 80;
             h->onTriggerEnter(topCollider());
             // The panel starts 80 degrees away, and coming within one degree counts as arrived,
             // so the moment does not depend on an exact final step.
             return Done([panel] { return offBy(panel->transform(), {0, 0, 80}) < 1; });
         }},
    };
}

// Real seconds (frames of 1/60 s) until the case's moment, at a time scale.
float realSecondsUntil(const TimedCase& c, float scale) {
    Engine::reset();
    // Set before start(), because many cases run their first frame in there and that frame must
    // already pass at the scale under test.
    Time::timeScale = scale;
    Done done = c.start();
    int frames = 0;
    // The cap of 3000 frames is 50 s, so a hazard that never gets there ends the loop and still
    // fails: a timed case breaks its upper bound, and a ratio case reads 50 against an expected
    // 100.
    while (!done() && frames < 3000) {
        Engine::runFrames(1, frame);
        ++frames;
    }
    return static_cast<float>(frames) * frame;
}
} // namespace

TEST(HazardTiming, AtHalfTimeScaleEveryHazardTakesTwiceTheRealTime) {
    for (const TimedCase& c : timedCases()) {
        SCOPED_TRACE(c.name);
        const float full = realSecondsUntil(c, 1.0f);
        const float half = realSecondsUntil(c, 0.5f);
        // Phases end on the first frame past their time, so long chains run a few frames over.
        if (c.gameSeconds >= 0) {
            // The window is lopsided because phases can only run over. For a 3.0 s case it reaches
            // from 2.975 to about 3.092 s.
            EXPECT_GE(full, c.gameSeconds - 1.5f * frame);
            EXPECT_LE(full, c.gameSeconds + 5.5f * frame);
        }
        // Three frames, 0.05 s, is the margin for short cases; above about 1.67 s the 3 percent
        // share is larger, for instance 0.09 s for a 3 s case.
        EXPECT_NEAR(half, 2 * full, std::max(3.0f * frame, 0.03f * full));
    }
}

// Every kind is entered by three differently tagged bodies in a fresh scene each time, and its
// check must come true for "Player" and stay false for the others. Unlike the timing table, the
// entry is a real overlap and not a direct call of the handler.
TEST(HazardTriggers, OnlyThePlayersTopSetsAVolumeGoing) {
    struct Kind {
        const char* name;
        const char* tag;
        // Equips the given volume with the component under test and returns the check that tells
        // whether it went off. The check must be false until an entry, or the other two tags would
        // fail.
        std::function<Done(GameObject* volume)> build;
    };
    // Builds the part that the MoveCubeTrigger kinds share: a driven cube and a trigger pointing
    // at it. `attach` adds what one tag needs and supplies the check, so each row holds only its
    // difference.
    auto cubeTrigger = [](const char* tag, auto attach) {
        return [tag, attach](GameObject* v) {
            // The cube starts at x 0, which lets the sliding kinds take any change in x as proof
            // that they were set going.
            GameObject* c = cube(Vec3(0, 20, 50));
            auto* t = v->addComponent<MoveCubeTrigger>();
            t->droppingCube = &c->transform();
            t->xRange = 6;
            return attach(t, c);
        };
    };
    const std::vector<Kind> kinds = {
        {"MoveCubeTrigger Hurdles", "Hurdles",
         cubeTrigger("Hurdles", [](MoveCubeTrigger* t, GameObject*) { return Done([t] { return t->triggered; }); })},
        {"MoveCubeTrigger RotatingCannons", "RotatingCannons",
         cubeTrigger("RotatingCannons",
                     [](MoveCubeTrigger*, GameObject* c) {
                         auto* r = c->addComponent<RotatingCannons>();
                         // Added switched off, as the entry is expected to enable it; the check
                         // reads only that switch and not the turning that follows. The other rows
                         // with a component on the cube work the same way.
                         r->setEnabled(false);
                         return Done([r] { return r->enabled(); });
                     })},
        {"MoveCubeTrigger CustomizedRotatingCannons", "CustomizedRotatingCannons",
         cubeTrigger("CustomizedRotatingCannons",
                     [](MoveCubeTrigger* t, GameObject* c) {
                         t->cannonMotion = true;
                         auto* r = c->addComponent<RotatingCannonsRoutine>();
                         r->setEnabled(false);
                         return Done([r] { return r->enabled(); });
                     })},
        {"MoveCubeTrigger MovingCylinders", "MovingCylinders",
         cubeTrigger(
             "MovingCylinders",
             [](MoveCubeTrigger*, GameObject* c) { return Done([c] { return c->transform().position().x != 0; }); })},
        {"MoveCubeTrigger RollingGuage", "RollingGuage",
         cubeTrigger(
             "RollingGuage",
             [](MoveCubeTrigger*, GameObject* c) { return Done([c] { return c->transform().position().x != 0; }); })},
        {"MoveCubeTrigger 180RC", "180RC",
         cubeTrigger("180RC",
                     [](MoveCubeTrigger*, GameObject* c) {
                         auto* r = c->addComponent<HammerCannons>();
                         r->setEnabled(false);
                         return Done([r] { return r->enabled(); });
                     })},
        {"MoveCubeTrigger HammerCannons", "HammerCannons",
         cubeTrigger("HammerCannons",
                     [](MoveCubeTrigger*, GameObject* c) {
                         auto* r = c->addComponent<HammerEffect>();
                         r->setEnabled(false);
                         return Done([r] { return r->enabled(); });
                     })},
        {"TriggerEvent", "Untagged",
         [](GameObject* v) {
             auto* e = v->addComponent<TriggerEvent>();
             // No particles are supplied, since the check looks only at the flag that the entry
             // sets.
             e->selectFeature = SelectFeature::onlyParticle;
             return Done([e] { return e->flag; });
         }},
        {"TriggerChecker", "HorrorTree",
         [](GameObject* v) {
             auto* t = v->addComponent<TriggerChecker>();
             return Done([t] { return t->horrorTreeFlag; });
         }},
        {"SpawnObjectScript", "SpawnObject",
         [](GameObject* v) {
             auto* s = v->addComponent<SpawnObjectScript>();
             s->spawnObjectsTemplate = [] { return GameObject::create("Barrier"); };
             return Done([s] { return s->objectSpawnFlag; });
         }},
        {"HideAndSeek", "HideAndSeek",
         [](GameObject* v) {
             auto* h = v->addComponent<HideAndSeek>();
             return Done([h] { return h->hitFlag; });
         }},
        {"CamShakeEffect", "CameraShake",
         [](GameObject* v) {
             auto* s = v->addComponent<CamShakeEffect>();
             // Passed in directly, so this scene needs no object tagged as the main camera.
             s->cam = GameObject::create("Camera");
             return Done([s] { return s->shakeFlag; });
         }},
        {"landTrigger", "Untagged",
         [](GameObject* v) {
             GameObject* land = GameObject::create("Land");
             v->transform().setParent(&land->transform(), true);
             v->addComponent<landTrigger>();
             // The land is created at the origin and nothing else here moves it, so any z other
             // than 0 comes from the entry.
             return Done([land] { return land->transform().position().z != 0; });
         }},
        {"TriggerAnimationScript", "Untagged",
         [](GameObject* v) {
             GameObject* card = GameObject::create("Card");
             auto* anim = card->addComponent<Animation>();
             // Otherwise the clip could start without an entry, and the check would be true for
             // every tag.
             anim->playAutomatically = false;
             auto clip = std::make_shared<AnimationClip>();
             clip->name = "CardAnim";
             // Ten times the half second run below, so a clip started by the entry is still
             // playing when the check is made.
             clip->length = 5;
             anim->addClip(clip);
             v->addComponent<TriggerAnimationScript>()->animObject = card;
             return Done([anim] { return anim->isPlaying("CardAnim"); });
         }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        for (const char* who : {"Opponent", "Untagged", "Player"}) {
            // A fresh scene for each tag, so that a flag or movement left by one body cannot
            // answer for the next.
            Engine::reset();
            GameObject* v = volume(k.tag);
            // The component is attached before the visitor exists and before the scene settles, so
            // it is ready by the time of the entry.
            Done fired = k.build(v);
            GameObject* body = visitor(who);
            settle();
            enter(body, v);
            // Gives effects that show themselves only after some frames time to do so, and gives a
            // wrong reaction to the other two tags the same chance to appear.
            Engine::runGameSeconds(0.5f, frame);
            // Checks both directions at once: silence for the other tags and a reaction for the
            // player. The std::string makes this a comparison of text; two char pointers would
            // compare addresses.
            EXPECT_EQ(fired(), std::string(who) == "Player") << "entered by " << who;
        }
    }
}
