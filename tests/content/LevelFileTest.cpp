/*
 * Feeds JSON level texts to parseLevel and checks what it accepts and how it words each refusal.
 * The fixture fills the global PieceCatalog with two small prefabs, so entries are judged against
 * field rules written here. An accepted text gives a layout that placePieces turns into
 * GameObjects, which are then looked up by name. A refused text gives an empty result and a
 * message in err that starts with the file name passed in. The last group feeds oversized,
 * overflowing and forged input, which must end in the same kind of short message and not in an
 * exception.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/scenes/LevelFile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

using namespace spin;

namespace {
// The catalog is static and outlives a test, so it is emptied both before filling and after use;
// otherwise kinds from one test would be known to the next.
class LevelFileTest : public testing::Test {
protected:
    void SetUp() override {
        PieceCatalog::clear();
        // With no field rules of its own, "pad" accepts just the keys common to entries, which is
        // what makes 'colour' an unknown field further down.
        PieceCatalog::add({"pad", {}, [](const PieceArgs&) { return GameObject::create("pad"); }});
        // "count" must be given and lie in 1 to 20, while "spacing" may be left out and then
        // becomes 12. The expected messages below quote these bounds, so both must change
        // together.
        PieceCatalog::add(
            {"rings",
             {{"count", FieldType::Integer, true, 1, 20, nullptr}, {"spacing", FieldType::Number, false, 1, 100, 12.0}},
             [](const PieceArgs& a) {
                 auto* g = GameObject::create("rings");
                 // Ring i sits at local z = spacing * i, so the first ring shares the group's
                 // origin. With count 3 and spacing 12 the rings are at 0, 12 and 24.
                 for (int i = 0; i < a.integer("count"); ++i)
                     GameObject::create("ring", &g->transform())
                         ->transform()
                         .setLocalPosition({0, 0, a.number("spacing") * static_cast<float>(i)});
                 return g;
             }});
    }
    void TearDown() override { PieceCatalog::clear(); }
};
} // namespace

// A JSON reader that keeps one of two equal keys would hide the mistake. Each value here is valid
// alone, such as counts 2 and 20, so the repetition is the one thing that can be refused.
TEST_F(LevelFileTest, AKeyTwiceInOneObjectIsAnErrorNamingIt) {
    struct Case {
        const char* text;
        const char* key;
    } cases[] = {
        {R"({"distance": 3000, "distance": 100, "pieces": []})", "distance"},
        {R"({"distance": 3000, "pieces": [{"prefab": "pad", "position": [0, 0, 1], "position": [0, 0, 9]}]})",
         "position"},
        {R"({"distance": 3000, "pieces": [{"prefab": "rings", "count": 2, "position": [0, 0, 1], "count": 20}]})",
         "count"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_FALSE(parseLevel(c.text, "levels/level04.json", err)) << c.text;
        // The whole message is compared: a repeated key is reported without an entry number, even
        // when it stands inside a piece.
        EXPECT_EQ(err, std::string("levels/level04.json: the key '") + c.key + "' appears twice in one object");
    }
    // The same key in two objects is fine.
    std::string err;
    // Seen keys must be tracked per object, since "prefab" and "position" naturally recur in
    // sibling entries.
    EXPECT_TRUE(parseLevel(R"({"distance": 3000, "pieces": [{"prefab": "pad", "position": [0, 0, 1]},
                                                           {"prefab": "pad", "position": [0, 0, 2]}]})",
                           "levels/level04.json", err))
        << err;
}

TEST_F(LevelFileTest, ParsesAndPlacesPieces) {
    std::string err;
    auto layout = parseLevel(R"({"distance": 3000, "opening": "rotating", "pieces": [
        {"prefab": "pad", "position": [1, 0, 400], "rotation": [0, 90, 0]},
        {"prefab": "rings", "position": [0, 2, 900], "count": 3}]})",
                             "levels/test.json", err);
    // ASSERT and not EXPECT, because the lines below dereference the layout.
    ASSERT_TRUE(layout) << err;
    EXPECT_EQ(layout->distance, 3000);
    EXPECT_EQ(layout->opening, "rotating");
    ASSERT_EQ(layout->pieces.size(), 2u);
    // Pieces keep the order of the file, so index 1 is the "rings" entry, which gave no spacing.
    EXPECT_FLOAT_EQ(layout->pieces[1].args.number("spacing"), 12.0f) << "defaults fill absent fields";
    placePieces(*layout);
    GameObject* rings = GameObject::find("rings");
    ASSERT_NE(rings, nullptr);
    EXPECT_EQ(rings->transform().childCount(), 3);
    // The group stands at z 900 and its third ring at 2 * 12 = 24 within it, giving 924 in world
    // space.
    EXPECT_FLOAT_EQ(rings->transform().child(2)->position().z, 924.0f);
    // A turn of 90 degrees about y carries forward from +z to +x; the tolerance absorbs rounding
    // in the rotation.
    EXPECT_NEAR(GameObject::find("pad")->transform().forward().x, 1.0f, 1e-5);
}

// Each text has a single flaw, so the expected message can come from one check alone. Entries are
// numbered from 0, and the prefab name follows in brackets when there is one.
TEST_F(LevelFileTest, RefusesBadFilesWithOneMessageNamingFileAndEntry) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {R"({"distance": 3000, "pieces": [{"prefab": "rocket", "position": [0,0,0]}]})",
         "levels/x.json: entry 0 (rocket): unknown prefab 'rocket'"},
        {R"({"distance": 3000, "pieces": [{"prefab": "pad", "position": [0,0,0]}, {"prefab": "rings", "position": [0,0,1]}]})",
         "levels/x.json: entry 1 (rings): missing field 'count'"},
        {R"({"distance": 3000, "pieces": [{"prefab": "rings", "position": [0,0,1], "count": "5"}]})",
         "levels/x.json: entry 0 (rings): field 'count' must be a whole number"},
        {R"({"distance": 3000, "pieces": [{"prefab": "rings", "position": [0,0,1], "count": 50}]})",
         "levels/x.json: entry 0 (rings): field 'count' must be between 1 and 20, not 50"},
        {R"({"distance": 3000, "pieces": [{"prefab": "pad", "position": [0,0]}]})",
         "levels/x.json: entry 0 (pad): field 'position' must be an array of 3 numbers"},
        {R"({"distance": 3000, "pieces": [{"prefab": "pad", "position": [0,0,0], "colour": 3}]})",
         "levels/x.json: entry 0 (pad): unknown field 'colour'"},
        {R"({"distance": 3000, "pieces": [{"position": [0,0,0]}]})", "levels/x.json: entry 0: needs a \"prefab\" name"},
        {R"({"pieces": []})", "levels/x.json: 'distance' must be a whole number between 100 and 1000000"},
        {R"({"distance": 3000, "opening": "sideways", "pieces": []})",
         "levels/x.json: 'opening' must be \"straight\" or \"rotating\""},
        {R"({"distance": 3000, "pieces": [)", "levels/x.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_FALSE(parseLevel(c.text, "levels/x.json", err)) << c.text;
        // rfind with position 0 can match only at the start, which makes this a prefix test. Text
        // may follow the prefix, as with the details after "not valid JSON".
        EXPECT_EQ(err.rfind(c.expected, 0), 0u) << "got: " << err;
        EXPECT_EQ(err.find('\n'), std::string::npos) << "one line";
    }
    std::string err;
    EXPECT_FALSE(loadLevelFile("/nonexistent/level.json", err));
    EXPECT_EQ(err, "/nonexistent/level.json: cannot be read");
}

// Files a hostile or broken editor could produce: each is refused with one
// short line naming the file, and none may throw out of the loader.
TEST_F(LevelFileTest, HostileFilesGiveOneShortLineAndNeverThrow) {
    // 1 << 20 is 1 MiB, small enough to pass the file size check that the 5 MiB text fails, so the
    // long name itself reaches the entry message.
    const std::string hugeName(1 << 20, 'p');
    std::string manyPieces = R"({"distance": 3000, "pieces": [)";
    // 20001 entries is one over the limit. They are bare zeros and not objects, so the expected
    // message also shows that the count is checked before any entry is.
    for (int i = 0; i < 20001; ++i) manyPieces += std::string(i ? "," : "") + "0";
    manyPieces += "]}";
    struct Case {
        // A std::string and not a char pointer, because one text holds a NUL and a C string would
        // end there, hiding the garbage after it.
        std::string text;
        const char* expected;
    } cases[] = {
        {R"({"distance":1e400,"pieces":[]})", "levels/x.json: not valid JSON ("},
        {"[1e999", "levels/x.json: not valid JSON ("},
        {R"({"distance": 3000, "pieces": [{"prefab": "rings", "position": [0,0,1e400], "count": 2}]})",
         "levels/x.json: not valid JSON ("},
        {std::string(R"({"distance": 3000, "pieces": []})") + '\0' + "garbage", "levels/x.json: not valid JSON (a NUL"},
        {R"({"distance": 3000, "pieces": [{"prefab": "rings", "position": [0,0,1], "count": 18446744073709551615}]})",
         "levels/x.json: entry 0 (rings): field 'count' must be between 1 and 20"},
        {R"({"distance": 3000, "pieces": [{"prefab": ")" + hugeName + R"(", "position": [0,0,0]}]})",
         "levels/x.json: entry 0 (pppp"},
        {"{\"distance\": 3000, \"pieces\": [{\"prefab\": \"pad\\n\\u001b[31merror: forged\", \"position\": [0,0,0]}]}",
         "levels/x.json: entry 0 (pad\\x0a\\x1b[31merror: forged): unknown prefab"},
        {R"({"distance": 3000, "pieces": [{"prefab": "pad", "position": [0,0,0], "name": ")" + std::string(201, 'n') +
             R"("}]})",
         "levels/x.json: entry 0 (pad): field 'name' must be at most 200 bytes long"},
        {manyPieces, "levels/x.json: too many pieces (20001, at most 20000)"},
        {std::string(5 << 20, ' '), "levels/x.json: too big"},
    };
    for (const Case& c : cases) {
        std::string err;
        // Declared outside the macro so that the result can still be checked after
        // EXPECT_NO_THROW.
        std::optional<LevelLayout> layout;
        EXPECT_NO_THROW(layout = parseLevel(c.text, "levels/x.json", err)) << c.text.substr(0, 80);
        EXPECT_FALSE(layout) << c.text.substr(0, 80);
        EXPECT_EQ(err.rfind(c.expected, 0), 0u) << "got: " << err.substr(0, 200);
        EXPECT_EQ(err.find('\n'), std::string::npos) << "one line";
        // The forged prefab name decodes to a real newline and escape byte; the message must spell
        // them as \x0a and \x1b.
        EXPECT_EQ(err.find('\x1b'), std::string::npos) << "no terminal escapes";
        // This bound is what proves that the 1 MiB prefab name is cut short in the message.
        EXPECT_LT(err.size(), 400u);
    }
}
