// Race positions, the name and face draws and the plates over the tops.
#include "tests/opponents/RaceFixture.h"

#include <set>

#include "core/StoredKeys.h"
#include "opponents/IndexDraw.h"
#include "opponents/OpponentsNameScript.h"
#include "opponents/PlayerFacialExpressions.h"
#include "platform/core/Random.h"
#include "platform/ui/TextMesh.h"

namespace racetest {

namespace {
// Text of the plate under `o` that carries `tag`. The callback's result turns false once a text
// has been found. An empty string comes back when there is no such plate, when it has no TextMesh
// or when its text is empty.
std::string plateOf(GameObject* o, const char* tag) {
    std::string text;
    o->visit(false, [&](GameObject& g) {
        if (g.compareTag(tag))
            if (auto* t = g.getComponent<TextMesh>()) text = t->text;
        return text.empty();
    });
    return text;
}
} // namespace

// The last digit alone does not decide the suffix: 11, 12 and 13 take "th" where 21, 22 and 23
// take "st", "nd" and "rd". The dot and the space after it belong to the plate, so other tests
// compare with them too.
TEST(PositionPlate, OrdinalSuffixes) {
    struct Case {
        int n;
        const char* plate;
    };
    for (const Case& c :
         {Case{1, "1st. "}, Case{2, "2nd. "}, Case{3, "3rd. "}, Case{4, "4th. "}, Case{11, "11th. "},
          Case{12, "12th. "}, Case{13, "13th. "}, Case{21, "21st. "}, Case{22, "22nd. "}, Case{23, "23rd. "},
          Case{31, "31st. "}, Case{33, "33rd. "}, Case{34, "34th. "}, Case{41, "41th. "}})
        EXPECT_EQ(CheckPositionManager::positionPlate(c.n), c.plate) << c.n;
}

// In UTF-8 the last case has nine letters of two bytes each. A cut at 8 bytes would leave four
// letters, whereas the cut by characters drops just the ninth. Names of 8 characters or fewer, the
// empty one included, come back unchanged.
TEST(PositionPlate, NamesAreCutByCharactersNotBytes) {
    const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                         {"Mia", "Mia"},
                                                         {"Alexandra", "Alexandr"},
                                                         {"Zoë", "Zoë"},
                                                         {"ÉloïseÅsa", "ÉloïseÅs"},
                                                         {"ĄĘĆŁŃÓŚŹŻ", "ĄĘĆŁŃÓŚŹ"}};
    for (const auto& [name, shown] : cases) EXPECT_EQ(CheckPositionManager::firstChars(name, 8), shown) << name;
}

// With `count` picks and `count` different remainders, each remainder from 0 to count - 1 turns up
// exactly once. For a count of 4, picks such as 5, 8, 2 and 11 leave 1, 0, 2 and 3. Different
// remainders also mean that no index is drawn twice.
TEST(IndexDrawTest, PicksHaveDistinctRemaindersAndReadBackAsStored) {
    Random::seed(7);
    for (int count : {1, 4, 8, 12}) {
        const std::vector<int> picks = IndexDraw::draw(count, 12, "face");
        ASSERT_EQ(picks.size(), static_cast<std::size_t>(count));
        std::set<int> remainders;
        for (int p : picks) {
            EXPECT_GE(p, 0);
            EXPECT_LT(p, 12);
            remainders.insert(p % count);
        }
        EXPECT_EQ(remainders.size(), static_cast<std::size_t>(count)) << count;
        // The count and the pool size given to parse must be the ones used for the draw, or the
        // picks would not read back the same.
        EXPECT_EQ(IndexDraw::parse(IndexDraw::format(picks), count, 12), picks);
    }
    // A semicolon follows every index, the last one too.
    EXPECT_EQ(IndexDraw::format({12, 97, 3, 150}), "12;97;3;150;");
    // Short or damaged strings read as safe indexes inside the pool.
    EXPECT_EQ(IndexDraw::parse("5;x;", 3, 4), (std::vector<int>{1, 0, 0}));
}

// Indexes 0 to 2 can leave only three different remainders by 5, so the rule of distinct
// remainders cannot be met. The draw must still end and return five indexes inside the pool, some
// of them repeated, with a single error logged for the whole draw.
TEST(IndexDrawTest, APoolSmallerThanTheOpponentsEndsWithOneError) {
    LogCapture log;
    Log::setQuiet(true);
    const std::vector<int> picks = IndexDraw::draw(5, 3, "face");
    Log::setQuiet(false);
    EXPECT_EQ(picks.size(), 5u);
    for (int p : picks) EXPECT_LT(p, 3);
    EXPECT_EQ(log.errorCount(), 1);
}

TEST(OpponentNames, TheListHoldsItsNamesWithThreeRepeats) {
    const std::vector<std::string>& names = OpponentsNameScript::opponentNames();
    EXPECT_EQ(names.size(), 164u);
    std::set<std::string> distinct(names.begin(), names.end());
    // Because 164 entries hold 161 different names, two different indexes can still give the same
    // name.
    EXPECT_EQ(distinct.size(), 161u);
    // size() counts bytes, so a name that passes has at most that many characters as well.
    for (const std::string& n : names) EXPECT_LE(n.size(), CheckPositionManager::maxNameLength) << n;
}

// Four opponents stand ahead of the player, which makes the player fifth. The test then follows
// each opponent's number, name and face from the position keeper to its plates and to the rank
// board, and checks that the stored name indexes match the ones in use.
TEST_F(RaceTest, TheSetUpNamesFacesAndNumbersTheOpponentsAndPutsThePlayerLast) {
    buildSpine();
    keys::playerName.set("Alexandra1");
    std::vector<GameObject*> tops;
    // The list runs from the back of the field to the front: tops[0] at z 100 is the first one the
    // player meets and holds position 4, tops[3] at z 250 holds position 1.
    for (int k = 0; k < 4; ++k) tops.push_back(opponent(Vec3(0, 0, 100.0f + 50.0f * static_cast<float>(k))));
    GameObject* holder = GameObject::create("PlayerFaces");
    auto* faces = holder->addComponent<PlayerFacialExpressions>();
    GameObject* posPlate = GameObject::create("PlayerPosition");
    faces->playerPosText = posPlate->addComponent<TextMesh>();
    GameObject* namePlate = GameObject::create("PlayerName");
    faces->playerNameText = namePlate->addComponent<TextMesh>();
    buildRace(tops);
    steps();

    EXPECT_EQ(CheckPositionManager::oppLength, 4);
    EXPECT_EQ(CheckPositionManager::playerRank, 5);
    EXPECT_EQ(faces->playerPosText->text, "5th. ");
    EXPECT_EQ(positions->playerName, "Alexandr") << "a stored name shows its first 8 characters";
    EXPECT_EQ(faces->playerNameText->text, "Alexandr");
    ASSERT_EQ(board->namesAsPerPositions.size(), 5u);
    EXPECT_EQ(board->namesAsPerPositions[4], "Alexandr");
    // 164 is the size of the name list checked above; reading with another pool size could change
    // the indexes.
    const std::vector<int> stored = IndexDraw::parse(keys::opponentNameIndexes.get(), 4, 164);
    EXPECT_EQ(stored, positions->opponentNameIndexes);
    for (int k = 0; k < 4; ++k) {
        OpponentMovement* m = movementOf(tops[static_cast<std::size_t>(k)]);
        EXPECT_EQ(m->oppAssignedSno, 4 - k) << "the first element starts last";
        EXPECT_EQ(plateOf(tops[static_cast<std::size_t>(k)], "OppPositionNo"),
                  CheckPositionManager::positionPlate(4 - k));
        const std::string name =
            OpponentsNameScript::opponentNames()[static_cast<std::size_t>(stored[static_cast<std::size_t>(k)])];
        EXPECT_EQ(m->oppAssignedName, name);
        EXPECT_EQ(plateOf(tops[static_cast<std::size_t>(k)], "OppName"), name);
        // The board's lists start at 0 for first place, so position 4 - k sits at index 3 - k. For
        // k = 0 that is position 4 at index 3, and index 4 is left for the player.
        EXPECT_EQ(board->namesAsPerPositions[static_cast<std::size_t>(3 - k)], name);
        ASSERT_NE(m->oppAssignedExpression, nullptr);
        EXPECT_EQ(board->expressionsAsPerPositions[static_cast<std::size_t>(3 - k)], m->oppAssignedExpression);
    }
    EXPECT_EQ(board->expressionsAsPerPositions[4], faceart::opponentPool().sprites[0]);
}

// Beating the opponents from the back forward improves the player's place by one each time. With a
// single opponent the plate starts at "2nd. " and goes straight to "1st. ".
TEST_F(RaceTest, DashingInOrderTakesEachPlaceAndOneOpponentMeansSecond) {
    struct Case {
        int opponents;
        std::vector<std::string> plates; // the player's plate at start, then after each dash
    };
    for (const Case& c : {Case{1, {"2nd. ", "1st. "}}, Case{4, {"5th. ", "4th. ", "3rd. ", "2nd. ", "1st. "}}}) {
        // Both races run inside one test, so the second starts from a reset engine and builds its
        // own managers, opponents and board.
        Engine::reset();
        SetUp();
        buildSpine();
        std::vector<GameObject*> tops;
        for (int k = 0; k < c.opponents; ++k)
            tops.push_back(opponent(Vec3(0, 0, 200.0f + 300.0f * static_cast<float>(k))));
        GameObject* holder = GameObject::create("PlayerFaces");
        auto* faces = holder->addComponent<PlayerFacialExpressions>();
        faces->playerPosText = GameObject::create("PlayerPosition")->addComponent<TextMesh>();
        buildRace(tops);
        spawnPlayer(-1, 0);
        steps();
        // The plate at the start goes in first, which gives one entry more than there are
        // opponents, as in `plates`.
        std::vector<std::string> seen{faces->playerPosText->text};
        for (GameObject* top : tops) {
            // Each pass moves the player 3 units on, in steps of 2 and 1, until the dash volume
            // answers. The limit of 2000 passes makes a dash that never fires a failed test
            // instead of an endless loop.
            for (int i = 0; i < 2000 && !dashOf(top)->rollFlag; ++i) glide(-1, player->transform().position().z + 3);
            steps(2);
            seen.push_back(faces->playerPosText->text);
            seconds(1); // past the 0.8 s guard before the next one
        }
        EXPECT_EQ(seen, c.plates) << c.opponents << " opponents";
        EXPECT_EQ(CheckPositionManager::playerRank, 1);
    }
}

// Two opponents side by side a few units apart: the second dash comes 0.5 s
// after the first, while the first one's flag is still up, and it moves
// the plate too.
TEST_F(RaceTest, TwoDashesHalfASecondApartBothMoveThePlate) {
    buildSpine();
    GameObject* back = opponent(Vec3(0, 0, 200));
    GameObject* front = opponent(Vec3(0, 0, 400));
    GameObject* holder = GameObject::create("PlayerFaces");
    auto* faces = holder->addComponent<PlayerFacialExpressions>();
    faces->playerPosText = GameObject::create("PlayerPosition")->addComponent<TextMesh>();
    buildRace({back, front});
    spawnPlayer(-1, 0);
    steps();
    ASSERT_EQ(faces->playerPosText->text, "3rd. ");

    for (int i = 0; i < 2000 && !dashOf(back)->rollFlag; ++i) glide(-1, player->transform().position().z + 3);
    ASSERT_TRUE(dashOf(back)->rollFlag);
    steps(2);
    EXPECT_EQ(faces->playerPosText->text, "2nd. ");
    seconds(0.5f);
    ASSERT_TRUE(RollOn::oppRollOnFlag) << "the first dash's flag is still up";
    // The front opponent is brought to the player for the second dash.
    front->transform().setPosition(player->transform().position() + Vec3(1, -1.5f, 12));
    // The dash volume's place is read after the opponent has been moved, since the old one is far
    // ahead. glide() only goes forward, so the volume has to lie in front of the player; steps of
    // 1 instead of 2 make the approach finer.
    const Vec3 at = dashOf(front)->transform().position();
    glide(-1, at.z, 1);
    ASSERT_TRUE(dashOf(front)->rollFlag);
    seconds(1.5f);
    EXPECT_EQ(faces->playerPosText->text, "1st. ") << "the second dash moved the plate";
    // Two dashes from third place: 3, 2, 1.
    EXPECT_EQ(CheckPositionManager::playerRank, 1);
}

} // namespace racetest
