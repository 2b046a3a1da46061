// What a level file can make the game build: every piece kind stays within the
// cost it declares, and a file asking for more than a level may build is
// refused with one line naming the file and the limit.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "content/prefabs/BossPieces.h"
#include "content/prefabs/HazardPieces.h"
#include "content/prefabs/OpponentTop.h"
#include "content/prefabs/TrackPieces.h"
#include "content/scenes/LevelFile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

using namespace spin;

namespace {
// Registers the game's own piece kinds, unlike a catalog of small test prefabs. Catalog and engine
// are both global, so each test starts from a reset engine and leaves neither filled.
class LevelBounds : public testing::Test {
protected:
    void SetUp() override {
        Engine::reset();
        registerTrackPieces();
        registerHazardPieces();
        registerOpponentPieces();
        registerBossPieces();
    }
    void TearDown() override {
        PieceCatalog::clear();
        Engine::reset();
    }
};

// A level of `count` copies of one entry.
std::string levelOf(const std::string& entry, int count) {
    std::string text = R"({"distance": 100000, "pieces": [)";
    // The comma goes before every entry but the first; a count of 0 gives an empty array.
    for (int i = 0; i < count; ++i) text += (i ? "," : "") + entry;
    return text + "]}";
}
} // namespace

// Each kind with every number at its smallest, its default and its largest.
TEST_F(LevelBounds, EveryKindBuildsNoMoreThanItsCostSays) {
    // Walks whatever the register calls added, so a new kind in one of those groups is covered
    // without a change here.
    for (const std::string& name : PieceCatalog::names()) {
        const PieceKind* kind = PieceCatalog::find(name);
        for (const char* setting : {"min", "default", "max"}) {
            SCOPED_TRACE(name + " at " + setting);
            nlohmann::json entry = {{"prefab", name}, {"position", {0, 0, 500}}};
            for (const FieldRule& r : kind->fields) {
                // Leaves all the kind's fields out, so the parser fills in defaults. A kind with a
                // required field would be refused here and stop at the ASSERT below.
                if (std::string(setting) == "default") break;
                const double v = std::string(setting) == "max" ? r.max : r.min;
                // Converted first because a double is dumped with a decimal point, 20 as 20.0,
                // while an integer field needs a whole number.
                if (r.type == FieldType::Integer) entry[r.name] = static_cast<long long>(v);
                if (r.type == FieldType::Number) entry[r.name] = v;
                if (r.type == FieldType::Vector3) entry[r.name] = {v, v, v};
            }
            std::string error;
            auto layout = parseLevel(levelOf(entry.dump(), 1), "one.json", error);
            ASSERT_TRUE(layout) << error;
            GameObject* holder = GameObject::create("Holder");
            placePieces(*layout, &holder->transform());
            // Starts at -1 so that Holder itself is not counted: a piece made of a root and three
            // children ends at 4.
            int objects = -1, bodies = 0, opponents = 0;
            holder->visit(true, [&](GameObject& g) {
                ++objects;
                // Each collider counts as a body and a Rigidbody adds one more, so an object with
                // two colliders and a Rigidbody adds 3.
                bodies += static_cast<int>(g.getComponents<Collider>().size()) + (g.getComponent<Rigidbody>() ? 1 : 0);
                opponents += g.compareTag("Opponent");
                return true;
            });
            // Taken from the parsed arguments, so fields absent from the entry count with their
            // defaults.
            const PieceCost cost = kind->costOf(layout->pieces[0].args);
            EXPECT_LE(objects, cost.objects);
            EXPECT_LE(bodies, cost.bodies);
            EXPECT_LE(opponents, cost.opponents);
            destroy(holder);
            Engine::runFrames(1);
        }
    }
}

TEST_F(LevelBounds, AFileAskingForMoreThanALevelMayBuildIsRefusedInOneLine) {
    struct Case {
        std::string entry;
        int count;
        const char* names; // the limit the line must name
    };
    // No case has more than 20000 entries, so the entry count alone is not what refuses them. The
    // last has just 1500, but at 20 rings each it asks for 30000 rings.
    const Case cases[] = {
        {R"({"prefab": "opponent", "position": [0, 0, 300]})", 8000, "2000"},
        {R"({"prefab": "deadBlock", "size": [100, 100, 100], "position": [0, 0, 300]})", 20000, "100000"},
        {R"({"prefab": "ringGroup", "rings": 20, "position": [0, 0, 300]})", 1500, "20000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::string text = levelOf(c.entry, c.count);
        std::string error;
        EXPECT_FALSE(parseLevel(text, "levels/level07.json", error));
        EXPECT_EQ(error.rfind("levels/level07.json: ", 0), 0u) << error;
        EXPECT_NE(error.find("at most " + std::string(c.names)), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    // Up to the limit is fine.
    std::string error;
    // Exactly the limit must pass, so the bound is inclusive. Using the constant keeps this in
    // step if the limit changes, though the "2000" above is written out.
    EXPECT_TRUE(parseLevel(
        levelOf(R"({"prefab": "opponent", "position": [0, 0, 300]})", static_cast<int>(spin::LevelLimits::opponents)),
        "levels/level07.json", error))
        << error;
}
