// The level checker: a table of small broken levels, each caught with the
// line that names its fault; the shipped levels and the hazard gallery pass;
// the tool itself exits non-zero with one line per problem.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/prefabs/BossPieces.h"
#include "content/prefabs/HazardPieces.h"
#include "content/prefabs/OpponentTop.h"
#include "content/prefabs/TrackPieces.h"
#include "content/scenes/GameScenes.h"
#include "content/scenes/LevelChecker.h"
#include "content/scenes/LevelFile.h"
#include "platform/core/Engine.h"
#include "testing/LevelPlay.h"

using namespace spin;

namespace {
// Registers all four sets of kinds before each test, so that the layouts can mix roads, hazards,
// opponents and bosses; the engine and the catalog are emptied afterwards for the next test.
class LevelCheckerTest : public testing::Test {
protected:
    void SetUp() override {
        registerTrackPieces();
        registerHazardPieces();
        registerOpponentPieces();
        registerBossPieces();
    }
    void TearDown() override {
        Engine::reset();
        PieceCatalog::clear();
    }
};

// Road from before the start to z 2000, for a distance of 1500 (ends at z 1250).
const std::string road = R"({"prefab": "road", "position": [0, 0, 840], "length": 2320})";

// The shared road is always entry 0, so the pieces passed in are numbered from entry 1 in the
// expected messages. With no pieces the comma is left out, which keeps the JSON valid.
std::string level(const std::string& pieces, int distance = 1500) {
    return R"({"distance": )" + std::to_string(distance) + R"(, "pieces": [)" + road + (pieces.empty() ? "" : ", ") +
           pieces + "]}";
}

// Comparing this with "" checks that there are no problems and, on failure, prints all of them; a
// bare size check would not.
std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}
} // namespace

TEST_F(LevelCheckerTest, EachKindOfFaultIsOneLineNamingIt) {
    struct Case {
        const char* fault;
        // The whole level text. Rows that need their own road or none at all write it out instead
        // of calling level().
        std::string text;
        std::vector<std::string> expected; // each a part of its own line, in order
    };
    // A piece's position is its centre. The single block at z 600, 6 deep, starts at 597, the z
    // reported. The pair spans x -15 to 1 and 1 to 15, touching at 1, and both stand between z 599
    // and 603. A level ends 250 before its distance: 1500 gives 1250, so a removal volume at 1200
    // + 80 = 1280 is too late. The broken road runs from -300 to 300 and from 700 to 1500, leaving
    // 300 to 700 open.
    const std::vector<Case> cases = {
        {"unknown kinds, every one of them",
         level(R"({"prefab": "lavaPit", "position": [0, 0, 300]}, {"prefab": "glowBrick", "position": [0, 0, 400]},
                  {"prefab": "iceSheet", "position": [0, 0, 500]})"),
         {"entry 1 (lavaPit): unknown kind", "entry 3 (iceSheet): unknown kind"}},
        {"fields out of range and mistyped",
         level(R"({"prefab": "hammer", "position": [14, 0, 300], "arm": 40},
                  {"prefab": "ringGroup", "position": [0, 0, 500], "rings": "four"})"),
         {"entry 1 (hammer): field 'arm' must be between 3 and 28",
          "entry 2 (ringGroup): field 'rings' must be a whole number"}},
        {"a distance out of range", R"({"distance": 50, "pieces": []})", {"'distance' must be a whole number"}},
        {"two blocks that leave no gap between them",
         level(R"({"prefab": "deadBlock", "position": [-7, 0, 600], "size": [16, 5, 6]},
                  {"prefab": "deadBlock", "position": [8, 0, 602], "size": [14, 5, 6]})"),
         {"deadly pieces close the only lane at z 600: entry 1 (deadBlock), entry 2 (deadBlock)"}},
        {"a block across the whole road",
         level(R"({"prefab": "deadBlock", "position": [0, 0, 600], "size": [30, 5, 6]})"),
         {"close the only lane at z 597: entry 1 (deadBlock)"}},
        {"a hammer over the only gap beside a block",
         level(R"({"prefab": "deadBlock", "position": [-6, 0, 600], "size": [18, 5, 6]},
                  {"prefab": "hammer", "position": [14, 0, 600], "arm": 12})"),
         {": entry 1 (deadBlock), entry 2 (hammer)"}},
        {"rings off the side and in the air with no jump",
         level(R"({"prefab": "ringGroup", "position": [20, 0, 300], "rings": 3},
                  {"prefab": "ringGroup", "position": [0, 0, 500], "rings": 1, "height": 30})"),
         {"entry 1 (ringGroup): a ring at z 300 cannot be reached from the road (x 20 is off the road)",
          "entry 2 (ringGroup): a ring at z 500 cannot be reached from the road (height 30 with no jump before it)"}},
        {"an opponent removed past the end, a body never taken back",
         level(R"({"prefab": "opponent", "position": [0, 0, 1200], "removalDistance": 80},
                  {"prefab": "addRigidbody", "position": [0, 0, 700]})"),
         {"entry 1 (opponent): its removal volume at z 1280 lies past the end at z 1250",
          "entry 2 (addRigidbody): no removeRigidbody after it"}},
        {"a distance beyond the last road",
         level("", 2600),
         {"the distance 2600 ends at z 2350, past the last road (it ends at z 2000)"}},
        {"a gap in the road with no jump",
         R"({"distance": 1500, "pieces": [{"prefab": "road", "position": [0, 0, 0], "length": 600},
             {"prefab": "road", "position": [0, 0, 1100], "length": 800}]})",
         {"a gap in the road from z 300 to 700"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const std::vector<std::string> lines = LevelChecker::checkText(c.text, "broken.json");
        // The exact count proves that nothing extra is reported, such as a line for the known
        // glowBrick between two unknown kinds. Being fatal, it also keeps the loop below from
        // indexing past `expected`.
        ASSERT_EQ(lines.size(), c.expected.size()) << joined(lines);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Searching backwards from position 0 can match only at the start, so this is a
            // "starts with" test.
            EXPECT_EQ(lines[i].rfind("broken.json: ", 0), 0u) << lines[i];
            EXPECT_NE(lines[i].find(c.expected[i]), std::string::npos) << lines[i];
        }
    }
}

TEST_F(LevelCheckerTest, SoundLayoutsPassAndBossPiecesNeedTheirBoss) {
    // A block beside a clear lane, rings after a jump, a body given and taken back.
    const std::string sound = level(R"({"prefab": "deadBlock", "position": [-6, 0, 600], "size": [18, 5, 6]},
        {"prefab": "deadBlock", "position": [10, 0, 600], "size": [4, 5, 6]},
        {"prefab": "jumpPad", "position": [0, 0, 800], "width": 30},
        {"prefab": "ringGroup", "position": [0, 0, 850], "rings": 3, "height": 45},
        {"prefab": "addRigidbody", "position": [0, 0, 300]}, {"prefab": "removeRigidbody", "position": [0, 0, 500]},
        {"prefab": "opponent", "position": [0, 0, 900]})");
    // The first block covers x -15 to 3 and the second 8 to 12, which leaves 3 to 8 open. The
    // rings at height 45 pass because of the jump pad 50 before them. Entries need not be sorted
    // by z: the body pieces at 300 and 500 come after the rings at 850.
    EXPECT_EQ(joined(LevelChecker::checkText(sound, "sound.json")), "");

    const std::string boss = R"({"prefab": "boss", "position": [0, 0, 600], "movement": "path"})";
    const std::string point = R"({"prefab": "bossPathPoint", "position": [4, 0, 900]})";
    // The two pieces are valid only together. The checks below take away one, then the other, and
    // each leaves exactly one line.
    EXPECT_EQ(joined(LevelChecker::checkText(level(boss + ", " + point), "boss.json")), "");
    std::vector<std::string> lines = LevelChecker::checkText(level(boss), "boss.json");
    ASSERT_EQ(lines.size(), 1u) << joined(lines);
    EXPECT_EQ(lines[0], "boss.json: entry 1 (boss): a path boss with no bossPathPoint after it");
    lines = LevelChecker::checkText(level(point), "side.json");
    ASSERT_EQ(lines.size(), 1u) << joined(lines);
    EXPECT_EQ(lines[0], "side.json: entry 1 (bossPathPoint): no boss in the level");
}

TEST_F(LevelCheckerTest, TheShippedLevelsAndTheHazardGalleryAreSound) {
    EXPECT_EQ(joined(LevelChecker::checkFolder(defaultLevelsDir())), "");
    EXPECT_EQ(joined(LevelChecker::checkFolder(std::string(SPIN_TEST_SOURCE_DIR) + "/gallery")), "");
}

// The autopilot plays each level to its end: a level with two bosses never
// completes, and one of nothing but road, with a step up the top cannot climb,
// ends every run short of the finish. A shipped level is finished. The static
// checks pass all three.
TEST_F(LevelCheckerTest, PlayingThroughFailsTheLevelsNobodyCanFinish) {
    // A folder of its own, emptied first, because level files left from an earlier run would be
    // checked and played as well.
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "spinrush-checker-play";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    nlohmann::json twoBosses =
        nlohmann::json::parse(std::ifstream(std::string(SPIN_TEST_SOURCE_DIR) + "/boss/levels/boss06.json"));
    // Walks a copy of the list, since push_back on the array being walked could invalidate its
    // iterators. The copy also keeps the added boss from being visited and doubled in turn.
    for (const nlohmann::json& p : nlohmann::json(twoBosses["pieces"]))
        if (p["prefab"] == "boss") {
            nlohmann::json second = p;
            // The second boss differs from the first only in standing 900 further along z.
            second["position"][2] = p["position"][2].get<double>() + 900;
            twoBosses["pieces"].push_back(second);
        }
    // The temporary stream is destroyed at the end of the statement, so the file is flushed and
    // closed before anything reads it.
    std::ofstream(dir / "level01.json") << twoBosses.dump();
    // The first road ends at 2250 + 2500 = 4750, just where the second begins, so there is no gap,
    // only a step of 10 in height. The distance of 6000 ends at z 5750, which puts the step before
    // the finish.
    std::ofstream(dir / "level02.json") << R"({"distance": 6000, "pieces": [
        {"prefab": "road", "position": [0, 0, 2250], "length": 5000},
        {"prefab": "road", "position": [0, 10, 7250], "length": 5000}]})";
    // The control: a level that can be finished must add no line to the play's report.
    std::filesystem::copy_file(defaultLevelsDir() + "/level01.json", dir / "level03.json");
    EXPECT_EQ(joined(LevelChecker::checkFolder(dir.string())), "");
    // The static check needed the fixture's kinds; the play starts from a reset engine and an
    // empty catalog.
    Engine::reset();
    PieceCatalog::clear();
    const std::vector<std::string> lines = playFolder(dir.string());
    // Two lines for three files, so the shipped level was finished. The order follows the file
    // names.
    ASSERT_EQ(lines.size(), 2u) << joined(lines);
    // The bosses wear the top's energy down, or keep it busy past its time.
    EXPECT_EQ(lines[0].rfind((dir / "level01.json").string() + ": the autopilot ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1],
              (dir / "level02.json").string() + ": the autopilot lost the level 3 times and never finished it");
}

// Every sixth level is a boss level; one numbered so without a boss is reported.
TEST_F(LevelCheckerTest, ALevelNumberedLikeABossLevelWithoutABossIsReported) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "spinrush-checker-boss-numbers";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Seven plain roads that differ only in number. Of 1 to 7 only 6 is a multiple of six, so one
    // line is expected and level 7 shows that the rule does not reach beyond it.
    for (int n = 1; n <= 7; ++n) std::ofstream(dir / ("level0" + std::to_string(n) + ".json")) << level("");
    const std::vector<std::string> lines = LevelChecker::checkFolder(dir.string());
    ASSERT_EQ(lines.size(), 1u) << joined(lines);
    EXPECT_EQ(lines[0], (dir / "level06.json").string() + ": level 6 is a boss level, but it has no boss");
}

// Runs the built program as a separate process, so nothing is registered here and the fixture is
// not needed.
TEST(LevelCheckerTool, ExitsNonZeroWithOneLinePerProblem) {
    // Kept as a plain string because the expected output repeats it exactly, including a doubled
    // slash if the temporary folder's name already ends in one.
    const std::string dir = testing::TempDir() + "/spinrush-checker-levels";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/level01.json") << level(
        R"({"prefab": "deadBlock", "position": [0, 0, 600], "size": [30, 5, 6]})");
    // Two faults in one file: an unknown kind, and an end at z 2350 on a road that stops at 2000.
    // Both must be reported, so the first may not cut the check short.
    std::ofstream(dir + "/level02.json") << level(R"({"prefab": "lavaPit", "position": [0, 0, 300]})", 2600);
    // Runs the tool through the shell and collects its standard output; error output is not
    // captured. Returns the exit code, or -1 if the pipe could not be opened or the process did
    // not exit normally.
    auto run = [](const std::string& args, std::string& out) {
        const std::string command = std::string(SPIN_BINARY_DIR) + "/level_checker " + args;
        FILE* p = popen(command.c_str(), "r");
        if (!p) return -1;
        char buf[512];
        // The same string serves both runs, so the first run's text has to go.
        out.clear();
        while (fgets(buf, sizeof buf, p)) out += buf;
        // pclose waits for the process and returns a wait status, not the exit code itself, hence
        // the decoding below.
        const int status = pclose(p);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string out;
    EXPECT_EQ(run("--no-play --levels " + dir, out), 1);
    // The whole output is compared, so a summary line or a changed order would fail too.
    EXPECT_EQ(out, dir + "/level01.json: deadly pieces close the only lane at z 597: entry 1 (deadBlock)\n" + dir +
                       "/level02.json: entry 1 (lavaPit): unknown kind\n" + dir +
                       "/level02.json: the distance 2600 ends at z 2350, past the last road (it ends at z 2000)\n");
    // Without arguments the tool reports on 12 files and exits with 0; the output is added to the
    // message in case it does not.
    EXPECT_EQ(run("", out), 0) << out;
    EXPECT_EQ(out, "level_checker: 12 level file(s) sound\n");
}
