// The rank board: what its five rows show through a race of four opponents.
#include "tests/opponents/RaceFixture.h"

#include <algorithm>

#include "core/StoredKeys.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace racetest {

// Sets up a race whose tops stand 300 units apart, with tops[0] nearest to the player and so last
// among the opponents. The helpers read what the board's objects show, so tests can compare that
// with the position keeper's state. Rows are numbered from 0, positions from 1.
class RankBoardTest : public RaceTest {
protected:
    std::vector<GameObject*> tops;
    // Derived fixtures change this in their constructor, which runs before SetUp() reads it.
    int opponentCount = 4;

    void SetUp() override {
        RaceTest::SetUp();
        buildSpine();
        // The name is stored before the race is built, so that the board's first rows already
        // carry "Me".
        keys::playerName.set("Me");
        for (int k = 0; k < opponentCount; ++k)
            tops.push_back(opponent(Vec3(0, 0, 200.0f + 300.0f * static_cast<float>(k))));
        buildRace(tops);
        spawnPlayer(-1, 0);
        steps();
        // Time for the board to refresh, which it does about every 0.2 s.
        seconds(1);
    }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& l : board->nameLabels) out.push_back(l->text);
        return out;
    }
    std::vector<std::string> numbers() const {
        std::vector<std::string> out;
        for (auto& l : board->positionLabels) out.push_back(l->text);
        return out;
    }
    // A row counts as crossed by the sprite of its name bar, apart from the line objects that
    // crossLines() counts.
    bool crossed(int k) const {
        Image* bar =
            board->nameLabels[static_cast<std::size_t>(k)]->transform().parent()->gameObject().getComponent<Image>();
        return bar->sprite == board->nameBarDead;
    }
    // Looks at direct children of the bar and skips inactive ones, so a line that is kept but
    // hidden does not count.
    int crossLines(int k) const {
        Transform* bar = board->nameLabels[static_cast<std::size_t>(k)]->transform().parent();
        int n = 0;
        for (Transform* c : bar->children())
            n += c->gameObject().name == "CrossLineImage" && c->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
    // Takes a position from 1, so nameAt(1) is the leader at index 0.
    const std::string& nameAt(int position) const {
        return board->namesAsPerPositions[static_cast<std::size_t>(position - 1)];
    }
    // A row is spread over three objects, the name bar, the number and the face, and counts as
    // shown only when all three are active.
    bool rowShown(int k) const {
        const auto i = static_cast<std::size_t>(k);
        return board->nameLabels[i]->transform().parent()->gameObject().activeInHierarchy() &&
               board->positionLabels[i]->gameObject().activeInHierarchy() &&
               board->expressionLabels[i]->gameObject().activeInHierarchy();
    }
    // Drives the player forward until this top's dash volume has fired. The top must lie ahead,
    // and a top already dashed moves nothing. Running out of passes is not reported here, so the
    // checks that follow have to catch it.
    void dash(GameObject* top) {
        for (int i = 0; i < 2000 && !dashOf(top)->rollFlag; ++i) glide(-1, player->transform().position().z + 3);
    }
};

// The player starts behind all four opponents, so "Me" stands in row 4, the only row whose badge
// colour is checked.
TEST_F(RankBoardTest, FourOpponentsFillTheFiveRowsWithThePlayerLast) {
    EXPECT_EQ(numbers(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(names(), (std::vector<std::string>{nameAt(1), nameAt(2), nameAt(3), nameAt(4), "Me"}));
    for (int k = 0; k < 5; ++k) EXPECT_FALSE(crossed(k)) << k;
    Image* playerBadge = board->positionLabels[4]->transform().parent()->gameObject().getComponent<Image>();
    EXPECT_EQ(playerBadge->color, RankPalletsManager::playerBadgeColor());
}

// The first dash beats position 4: the player moves from row 4 to row 3, and the name that was in
// row 3 drops to row 4, crossed. Each later dash repeats this one row higher.
TEST_F(RankBoardTest, DashesInOrderMoveThePlayerUpAndCrossTheBeatenRowBelowIt) {
    // Taken before any dash, because the rows change places during the race.
    const std::vector<std::string> start = names();
    for (int d = 0; d < 4; ++d) {
        dash(tops[static_cast<std::size_t>(d)]);
        seconds(1.2f);
        const int player = 4 - d; // the player's new position
        EXPECT_EQ(numbers(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
        EXPECT_EQ(names()[static_cast<std::size_t>(player - 1)], "Me") << "dash " << d;
        EXPECT_EQ(names()[static_cast<std::size_t>(player)], start[static_cast<std::size_t>(player - 1)])
            << "dash " << d;
        EXPECT_TRUE(crossed(player)) << "the opponent just beaten, dash " << d;
        EXPECT_TRUE(crossed(4)) << "dash " << d;
        // `player` is a position, so the player's own row is one less, and row `player` is the one
        // just below.
        EXPECT_FALSE(crossed(player - 1)) << "the player's own row, dash " << d;
    }
    // Row 0 is left out because the player has reached first place.
    for (int k = 1; k < 5; ++k) EXPECT_EQ(crossLines(k), 1) << "one line per crossed row, row " << k;
}

TEST_F(RankBoardTest, TheBoardStandsStillInSlowMotionAndCatchesUpAtScaleOne) {
    const std::vector<std::string> before = names();
    Time::timeScale = 0.45f;
    dash(tops[0]);
    for (int i = 0; i < 100; ++i) {
        // Set again before every frame, so that nothing in the run that changes the scale can let
        // the board refresh early. The 100 frames last 2 s, or 0.9 s of scaled time, which is
        // several refresh intervals, so unchanged names come from the slow motion and not from too
        // short a wait.
        Time::timeScale = 0.45f;
        steps();
    }
    EXPECT_EQ(names(), before);
    Time::timeScale = 1;
    seconds(0.5f);
    EXPECT_EQ(names()[3], "Me");
    // The beaten opponent, formerly in row 3, has changed places with the player.
    EXPECT_EQ(names()[4], before[3]);
}

// Two dashes bring the player from position 5 to 3, which is row 2. That row stays uncrossed while
// the run goes on and is crossed once the game is over.
TEST_F(RankBoardTest, AfterAGameOverThePlayersRowIsCrossedOnce) {
    dash(tops[0]);
    seconds(1.2f);
    dash(tops[1]);
    seconds(1.2f);
    ASSERT_EQ(CheckPositionManager::playerRank, 3);
    gm->gameOverFlag = true;
    seconds(5); // 25 refreshes
    EXPECT_TRUE(crossed(2)) << "the player's own row";
    ASSERT_EQ(crossLines(2), 1);
    Transform* bar = board->nameLabels[2]->transform().parent();
    EXPECT_EQ(bar->find("CrossLineImage")->gameObject().getComponent<Image>()->color, Color(0, 0, 0, 1))
        << "the player's line is black";
    int lines = 0;
    for (int k = 0; k < 5; ++k) {
        EXPECT_LE(crossLines(k), 1) << k;
        lines += crossLines(k);
    }
    // The total is compared with itself after another 25 refreshes. A board that added a line at
    // each refresh would show a higher count here.
    const int settled = lines;
    seconds(5);
    lines = 0;
    for (int k = 0; k < 5; ++k) lines += crossLines(k);
    EXPECT_EQ(lines, settled) << "no new objects at later refreshes";
}

// Being first exempts the player from the crossing that a game over brings in the test above.
TEST_F(RankBoardTest, APlayerWhoIsFirstAtTheEndIsNotCrossedOut) {
    for (GameObject* top : tops) {
        dash(top);
        seconds(1.2f);
    }
    ASSERT_EQ(CheckPositionManager::playerRank, 1);
    gm->gameOverFlag = true;
    seconds(2);
    EXPECT_EQ(names()[0], "Me");
    EXPECT_FALSE(crossed(0));
}

// Out of order: the opponent at position 3 first, then the one left at 4,
// which now runs beyond it. Row 3, crossed for the first one beaten, gets
// the player back, who is not out; row 4 gets the second one beaten, which
// is: the dead face and a red line.
TEST_F(RankBoardTest, ARowThatReceivesAnotherBeatenTopShowsItDead) {
    GameObject* third = tops[1];  // starts at position 3
    GameObject* fourth = tops[0]; // starts at position 4, moved to run beyond the third
    // The third stands at z 500, so at 650 the fourth is met after it.
    fourth->transform().setPosition(Vec3(0, 0, 650));
    dash(third);
    seconds(1.2f);
    ASSERT_EQ(CheckPositionManager::playerRank, 3);
    // Row 3 has to be crossed at this point, or finding it uncrossed at the end would prove
    // nothing.
    ASSERT_TRUE(crossed(3));
    dash(fourth);
    seconds(1.2f);
    // The rank follows the position of the top beaten last, here 4, and not the number of tops
    // beaten, which would give 3 after two dashes.
    ASSERT_EQ(CheckPositionManager::playerRank, 4);
    ASSERT_EQ(names()[4], movementOf(fourth)->oppAssignedName);
    EXPECT_TRUE(crossed(4));
    EXPECT_EQ(board->expressionLabels[4]->sprite, board->deadFacialUI) << "a beaten top shows the dead face";
    ASSERT_EQ(crossLines(4), 1);
    Transform* bar = board->nameLabels[4]->transform().parent();
    EXPECT_EQ(bar->find("CrossLineImage")->gameObject().getComponent<Image>()->color, Color(1, 0, 0, 1))
        << "an opponent's line is red";

    EXPECT_EQ(names()[3], "Me");
    EXPECT_FALSE(crossed(3)) << "the player's row is not dead while the run goes on";
    EXPECT_EQ(crossLines(3), 0);
    EXPECT_NE(board->expressionLabels[3]->sprite, board->deadFacialUI);
}

// Fewer tops than rows: each top on its own row, no position shown twice.
class RankBoardThreeOpponents : public RankBoardTest {
protected:
    RankBoardThreeOpponents() { opponentCount = 3; }

    // Four tops fill rows 0 to 3. The number label of row 4 still reads "5", so only rowShown()
    // tells that the row is hidden.
    void expectEachTopOnce() const {
        const std::vector<std::string> shown = names();
        EXPECT_EQ(numbers(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
        for (int k = 0; k < 4; ++k) {
            EXPECT_TRUE(rowShown(k)) << k;
            EXPECT_EQ(shown[static_cast<std::size_t>(k)], nameAt(k + 1)) << k;
            for (int j = 0; j < k; ++j)
                EXPECT_NE(shown[static_cast<std::size_t>(j)], shown[static_cast<std::size_t>(k)]) << j << " " << k;
        }
        EXPECT_FALSE(rowShown(4)) << "no fifth top";
    }
};

TEST_F(RankBoardThreeOpponents, EachTopHasOneRowThroughTheRaceAndALostRunCrossesThePlayer) {
    expectEachTopOnce();
    EXPECT_EQ(names()[3], "Me");
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(crossed(k)) << k;

    for (int d = 0; d < 2; ++d) {
        dash(tops[static_cast<std::size_t>(d)]);
        seconds(1.2f);
        // After the first dash the player is at position 3, row 2, and row 3 is crossed. After the
        // second the player is in row 1, and rows 2 and 3 are crossed.
        const int player = 3 - d; // the player's new position
        expectEachTopOnce();
        EXPECT_EQ(names()[static_cast<std::size_t>(player - 1)], "Me") << "dash " << d;
        for (int k = player; k < 4; ++k) EXPECT_TRUE(crossed(k)) << "beaten, row " << k << ", dash " << d;
        for (int k = 0; k < player; ++k) EXPECT_FALSE(crossed(k)) << "row " << k << ", dash " << d;
    }

    gm->gameOverFlag = true;
    seconds(3);
    // Position 2 at the end is a lost run, so the player's row joins the two beaten ones. The
    // leader was never dashed and stays uncrossed.
    EXPECT_TRUE(crossed(1)) << "the player's own row";
    EXPECT_FALSE(crossed(0)) << "the leader";
    for (int k = 1; k < 4; ++k) EXPECT_EQ(crossLines(k), 1) << k;
    EXPECT_FALSE(rowShown(4));
}

// More tops than rows: the board skips the positions between the leaders and
// the player's part, and the gap mark between rows 1 and 2 says so; the
// player's row carries the player's real position.
class RankBoardSixOpponents : public RankBoardTest {
protected:
    RankBoardSixOpponents() { opponentCount = 6; }
    // False as well when the board has no gap object.
    bool gapShown() const { return board->gap && board->gap->activeInHierarchy(); }
};

// Seven tops share five rows, so the board starts with 1, 2, 5, 6, 7. The player climbs from
// position 7 to 1, and after each dash the row with "Me" must carry the real rank.
TEST_F(RankBoardSixOpponents, SkippedPositionsShowAGapAndThePlayerItsRealPosition) {
    EXPECT_EQ(numbers(), (std::vector<std::string>{"1", "2", "5", "6", "7"}));
    EXPECT_TRUE(gapShown());
    EXPECT_EQ(names()[4], "Me");
    for (int d = 0; d < 6; ++d) {
        dash(tops[static_cast<std::size_t>(d)]);
        seconds(1.2f);
        const int R = CheckPositionManager::playerRank;
        ASSERT_EQ(R, 6 - d);
        const std::vector<std::string> shown = numbers();
        const std::vector<std::string> who = names();
        // Gives 5 when "Me" is in no row, which the next check turns into a failure before the
        // index is used.
        const auto row = std::find(who.begin(), who.end(), "Me") - who.begin();
        ASSERT_LT(row, 5) << "the player is on the board at position " << R;
        EXPECT_EQ(shown[static_cast<std::size_t>(row)], std::to_string(R)) << "the player's row, dash " << d;
        // Rows 0 and 1 show 1 and 2 at the start, so a third row above 3 means that positions were
        // skipped: 5 shows the gap, 3 hides it.
        EXPECT_EQ(gapShown(), std::stoi(shown[2]) > 3) << "dash " << d;
        for (int k = 1; k < 5; ++k) {
            // Row 2 is the only place where the numbers may jump; the other rows must follow on
            // from the one before.
            if (k == 2) continue;
            EXPECT_EQ(std::stoi(shown[static_cast<std::size_t>(k)]),
                      std::stoi(shown[static_cast<std::size_t>(k - 1)]) + 1)
                << k;
        }
    }
    EXPECT_FALSE(gapShown()) << "first place: positions 1 to 5";
}

} // namespace racetest
