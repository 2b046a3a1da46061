// The hazard and event pieces as a level file places them: each builds from
// its defaults with its volume tags, its deadly parts and its motion parts
// waiting where they should; a wrong field is one line naming the file, the
// entry and the field.
#include <gtest/gtest.h>

#include <string>

#include "content/prefabs/HazardPieces.h"
#include "content/prefabs/HazardZone.h"
#include "content/prefabs/TrackPieces.h"
#include "content/scenes/LevelFile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "track/HammerCannons.h"
#include "track/HammerEffect.h"
#include "track/HorrorTreeEffect.h"
#include "track/RotatingCannons.h"
#include "track/RotatingCannonsRoutine.h"

using namespace spin;

namespace {
// The piece catalog is shared by the whole process, so each test starts from an emptied one
// holding just the track and hazard kinds, and empties it again afterwards. A test that clears the
// catalog itself has to register both sets again.
class HazardPiecesTest : public testing::Test {
protected:
    void SetUp() override {
        PieceCatalog::clear();
        registerTrackPieces();
        registerHazardPieces();
    }
    void TearDown() override { PieceCatalog::clear(); }

    // Builds one piece of `prefab` from its defaults; the root or nullptr.
    GameObject* place(const std::string& prefab) {
        // Only the kind and a position at z 500 are written out, so every other field takes its
        // default. The z matters to tests that check where children land.
        std::string err;
        auto layout =
            parseLevel(R"({"distance": 1000, "pieces": [{"prefab": ")" + prefab + R"(", "position": [0, 0, 500]}]})",
                       "gallery.json", err);
        // A non-fatal check is used because gtest's ASSERT macros return void and cannot stand in
        // a function that returns a value; the plain return below does the leaving.
        EXPECT_TRUE(layout) << err;
        if (!layout) return nullptr;
        // The holder is not destroyed here, so pieces from earlier calls in the same test still
        // stand beside the new one.
        GameObject* holder = GameObject::create("Holder");
        placePieces(*layout, &holder->transform());
        Engine::runFrames(1);
        return holder->transform().childCount() ? &holder->transform().child(0)->gameObject() : nullptr;
    }
};

// Counts colliders, not objects: a tagged object with two matching colliders adds two. The tag
// must sit on the object that carries the collider; `triggers` picks trigger volumes or solid
// parts.
int countTagged(GameObject* root, const char* tag, bool triggers) {
    int n = 0;
    root->visit(true, [&](GameObject& g) {
        if (g.compareTag(tag))
            for (Collider* c : g.getComponents<Collider>()) n += c->isTrigger() == triggers;
        return true;
    });
    return n;
}

// False both when the component is missing and when it is enabled, so a piece that was built
// without its motion part fails too. `root` must not be null.
template <class T>
bool waitsDisabled(GameObject* root) {
    T* c = root->getComponentInChildren<T>(true);
    return c && !c->enabled();
}
} // namespace

TEST_F(HazardPiecesTest, EveryKindBuildsWithItsVolumeTagsDeadlyPartsAndZones) {
    struct Kind {
        const char* prefab;
        const char* volumeTag; // "" when it has no tagged volume of its own
        // Whether at least one solid collider tagged "dead" exists one frame after placing.
        bool deadly;
        bool zoned;
    };
    const Kind kinds[] = {
        {"dropCube", "Hurdles", true, true},
        {"movingCylinder", "MovingCylinders", true, true},
        {"rollingGuage", "RollingGuage", true, true},
        {"sideRoller", "", true, true},
        {"rotatingCannon", "RotatingCannons", true, true},
        {"customCannon", "CustomizedRotatingCannons", true, true},
        {"halfTurnCannon", "", true, true},
        {"hammer", "HammerCannons", true, true},
        {"pendulum", "", true, true},
        {"paddleWheel", "", true, true},
        {"rotor", "180RC", true, true},
        {"horrorTrees", "HorrorTree", true, true},
        {"slidingDoors", "", true, true},
        {"spawnedObstacle", "SpawnObject", false, true}, // deadly once spawned
        {"turningPanels", "HideAndSeek", true, true},
        {"cardFan", "", true, true},
        {"cameraSway", "CameraShake", false, false},
        {"thrower", "", false, false},
        {"leapingLand", "", false, false},
        {"lampRow", "", false, false},
        {"eventSign", "", false, false},
        {"flipCard", "", false, false},
        {"spinner", "", false, false},
        {"roadSet", "", false, false},
        {"scoreCircles", "", false, false},
    };
    // SetUp runs once per test, not once per row, so the loop resets the engine and registers the
    // kinds anew for each row.
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.prefab);
        Engine::reset();
        PieceCatalog::clear();
        registerTrackPieces();
        registerHazardPieces();
        GameObject* root = place(k.prefab);
        ASSERT_NE(root, nullptr);
        // Looks at the first character: an empty tag starts with the terminating zero, and its row
        // skips the volume check.
        if (*k.volumeTag) {
            EXPECT_EQ(countTagged(root, k.volumeTag, true), 1);
        }
        // Compared as booleans, so the check works both ways: a row marked harmless fails if a
        // deadly part turns up.
        EXPECT_EQ(countTagged(root, "dead", false) > 0, k.deadly);
        EXPECT_EQ(root->getComponentInChildren<HazardZone>(true) != nullptr, k.zoned);
    }
}

// Each lookup stays under the root just placed, so the pieces standing from the lines before do
// not affect it.
TEST_F(HazardPiecesTest, MotionSwitchedOnByAVolumeWaitsDisabled) {
    EXPECT_TRUE(waitsDisabled<RotatingCannons>(place("rotatingCannon")));
    EXPECT_TRUE(waitsDisabled<RotatingCannonsRoutine>(place("customCannon")));
    EXPECT_TRUE(waitsDisabled<HammerEffect>(place("hammer")));
    EXPECT_TRUE(waitsDisabled<HammerCannons>(place("rotor")));
    EXPECT_TRUE(waitsDisabled<HorrorTreeEffect>(place("horrorTrees")));
}

TEST_F(HazardPiecesTest, SpawnersLayTheirPiecesBeforeTheFirstFrame) {
    GameObject* roads = place("roadSet");
    ASSERT_NE(roads, nullptr);
    ASSERT_EQ(roads->transform().childCount(), 2);
    EXPECT_EQ(roads->transform().child(0)->gameObject().name, "LaidRoad");
    // 13 less than the 500 at which place() puts the piece.
    EXPECT_FLOAT_EQ(roads->transform().child(1)->position().z, 487);
    EXPECT_EQ(countTagged(roads, "ground", false), 2);
    GameObject* circles = place("scoreCircles");
    ASSERT_NE(circles, nullptr);
    // This search covers the whole scene, not just `circles`. The road set placed above still
    // stands, so the count of 5 also requires that it brought no collectables.
    EXPECT_EQ(static_cast<int>(GameObject::findGameObjectsWithTag("collectable").size()), 5);
}

TEST_F(HazardPiecesTest, AWrongFieldIsOneLineNamingTheFileTheEntryAndTheField) {
    struct Case {
        const char* entry;
        // The part of the message that must appear; the eventSign row stops at the field's name
        // and leaves the reason open.
        const char* fragment;
    };
    // The rows cover wrong types, ranges, array length and an unknown name. A 1 does not pass for
    // true, and two numbers do not pass for three.
    const Case cases[] = {
        {R"({"prefab": "hammer", "position": [14, 0, 900], "arm": "long"})",
         "entry 0 (hammer): field 'arm' must be a number"},
        {R"({"prefab": "dropCube", "position": [0, 0, 900], "effectType": 99})",
         "entry 0 (dropCube): field 'effectType' must be between 0 and 30"},
        {R"({"prefab": "sideRoller", "position": [0, 0, 900], "speed": -1})",
         "entry 0 (sideRoller): field 'speed' must be between 0 and 200"},
        {R"({"prefab": "eventSign", "position": [0, 0, 900], "selectFeature": 4})",
         "entry 0 (eventSign): field 'selectFeature'"},
        {R"({"prefab": "movingCylinder", "position": [0, 0, 900], "cylinderMotion": 1})",
         "field 'cylinderMotion' must be true or false"},
        {R"({"prefab": "spawnedObstacle", "position": [0, 0, 900], "ZSpacing": [0, 1]})",
         "field 'ZSpacing' must be an array of 3 numbers"},
        {R"({"prefab": "spinner", "position": [0, 0, 900], "axis": "x"})", "entry 0 (spinner): unknown field 'axis'"},
    };
    for (const Case& c : cases) {
        std::string err;
        // The entry stands alone in the list, hence "entry 0" in the fragments. The path is only a
        // label here, since the text is passed in directly.
        auto layout =
            parseLevel(std::string(R"({"distance": 1000, "pieces": [)") + c.entry + "]}", "levels/level07.json", err);
        EXPECT_FALSE(layout) << c.entry;
        EXPECT_NE(err.find("levels/level07.json: "), std::string::npos) << err;
        EXPECT_NE(err.find(c.fragment), std::string::npos) << err;
        // Not even a trailing line break is allowed.
        EXPECT_EQ(err.find('\n'), std::string::npos) << err;
    }
}
