// The roster's data: the unlock rule, the unlock texts, the list's single
// instance, and every reader of the stored selection landing on one top.
#include "RosterFixture.h"

#include "core/SelectedPlayerInitializer.h"
#include "core/StoredKeys.h"
#include "platform/ui/RawImage.h"
#include "roster/DisplaySelectedPlayer.h"
#include "roster/SelectPlayer.h"
#include "roster/UnlockDiscription.h"

using namespace rostertest;

namespace {

// The array has one element more than the roster has tops, so that a top's number is its index.
// Keys are stored on both sides of the valid range to show that Init reads only 1 to 5.
TEST_F(RosterTest, FiveTopsLoadFiveStatusKeysIntoAnArrayOfSix) {
    // The remainder gives tops 1 to 5 the statuses 1, 2, 3, 0 and 1, so all four unlocked statuses
    // occur and an off-by-one in loading would shift the row.
    for (int n = 1; n <= 5; ++n) Prefs::setInt(keys::playerStats(n), n % 4);
    Prefs::setInt(keys::playerStats(0), 3); // not a top: element 0 stays 0
    Prefs::setInt(keys::playerStats(6), 3); // past the roster
    PlayerPresfManager::Init(5);
    const std::vector<int> expected{0, 1, 2, 3, 0, 1};
    EXPECT_EQ(PlayerPresfManager::playersStatsValue.get(), expected);
}

// A target counts as reached when progress is equal to it or above: 9 jumps miss 10 and meet 9. A
// days top changes its measure with its status. While it is -1 or 0, progress is the streak; at 1
// and 3 it is the top's own target, so a streak that has since been broken cannot lock it again.
TEST_F(RosterTest, UnlockRuleMeasuresEachTypeByItsCounterAndDaysByTheStoredStreak) {
    GameObject::create("GameStatistics")->addComponent<GameStatistics>();
    GameStatistics::Jump_X_times = 9;
    GameStatistics::Earn_Money_X_Times = 4;
    // The setter writes the key without touching the loaded static, so a progress of 2 in the days
    // cases can only come from the stored value.
    PlayerPresfManager::Prefs_ConsecutiveDay(2);
    struct Case {
        UT type;
        int target;
        int status;
        int progress;
        bool reached;
        const char* what;
    };
    const Case cases[] = {
        {UT::Jump_X_times, 10, -1, 9, false, "one jump short"},
        {UT::Jump_X_times, 9, -1, 9, true, "on the target"},
        {UT::Die_X_Times, 0, -1, 0, true, "a target of 0 is met at once"},
        {UT::Earn_Money_X_Times, 4, -1, 4, true, "money credits count"},
        {UT::Unlock_with_X_consecutive_days, 3, -1, 2, false, "locked: the stored streak"},
        {UT::Unlock_with_X_consecutive_days, 3, 0, 2, false, "found: still the stored streak"},
        {UT::Unlock_with_X_consecutive_days, 30, 1, 30, true, "unlocked: its own target, whatever the streak"},
        {UT::Unlock_with_X_consecutive_days, 30, 3, 30, true, "chosen: likewise"},
        {static_cast<UT>(42), 0, -1, 0, true, "an unknown type counts nothing"},
    };
    for (const Case& c : cases) {
        PlayerData data;
        data._unlockType = c.type;
        data.valueToUnlock = c.target;
        // The progress worked out here is handed on to targetReached, which does not look at the
        // status itself. With a streak of 2 and a target of 30, status 1 gives 30 and so counts as
        // reached.
        const int progress = data.currentProgress(c.status);
        EXPECT_EQ(progress, c.progress) << c.what;
        EXPECT_EQ(data.targetReached(progress), c.reached) << c.what;
    }
}

// The texts are compared to the last character, including the space that some of them end with.
// Types are passed as plain ints, which lets the end of the test go outside the known range of 0
// to 10.
TEST_F(RosterTest, UnlockTextsNameTheFeatAndTheTarget) {
    const std::pair<int, const char*> cases[] = {
        {0, "Jump 10 times "},
        {1, "Die 10 times "},
        {2, "Pass 10 Levels "},
        {3, "Hit 10 Obstacles "},
        {4, "Hit 10 Opponents "},
        {5, "Do 10 Perfect Runs "},
        {6, "Reach X3 Speed 10 Times"},
        {7, "Reach X5 Speed 10 Times"},
        {8, "Reach X7 Speed 10 Times"},
        {9, "Collect your winnings 10 times"},
        {10, "Play 10 Consecutive days"},
    };
    for (const auto& [type, text] : cases) {
        EXPECT_EQ(UnlockDiscription::GetUnlockDis(true, type, 10), text);
        EXPECT_EQ(UnlockDiscription::GetUnlockDis(false, type, 10), text) << "the lock does not change the words";
    }
    // This call sets the text that the next two must repeat. They pass a target of 5 and still get
    // 3, so the text is kept between calls and an unknown type leaves it wholly untouched.
    UnlockDiscription::GetUnlockDis(true, 1, 3);
    EXPECT_EQ(UnlockDiscription::GetUnlockDis(true, 11, 5), "Die 3 times ") << "an unknown type repeats the last text";
    EXPECT_EQ(UnlockDiscription::GetUnlockDis(true, -1, 5), "Die 3 times ");
}

TEST_F(RosterTest, TheFirstLiveListStaysTheInstanceAndTemplatesStayHidden) {
    PlayerList* first = makeRoster({{}, {UT::Jump_X_times, 5}});
    PlayerList* second = makeRoster({{}}, "Other");
    EXPECT_EQ(PlayerList::instance.get(), first);
    // The following lines index into the roster, so the test stops here if the count is wrong.
    ASSERT_EQ(first->count(), 2);
    EXPECT_EQ(first->player(1)->valueToUnlock, 5);
    EXPECT_FALSE(first->player(0)->gameObject().activeSelf()) << "templates are not shown";
    // Indexes run from 0 to count - 1, so 2 is already past a roster of two and gives null.
    EXPECT_EQ(first->player(2), nullptr);

    // The template itself is inactive, but the model made from it must be active and carry the
    // same data. An index outside the roster gives null and a log line.
    GameObject* model = first->instantiatePlayer(1, nullptr);
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->activeInHierarchy());
    EXPECT_EQ(model->getComponent<PlayerData>()->valueToUnlock, 5);
    EXPECT_EQ(first->instantiatePlayer(7, nullptr), nullptr);
    EXPECT_TRUE(log.contains("PlayerList: no top at roster index 7"));

    // A frame is run after destroy so that the removal has taken effect before the instance is
    // looked at. The second list is still alive then, which shows that the empty instance is not
    // for lack of a candidate.
    destroy(&first->gameObject());
    Engine::runFrames(1, frame);
    EXPECT_FALSE(PlayerList::instance) << "a later list does not take over by itself";
    EXPECT_TRUE(second);
}

// The faulty template keeps its place in the list: count stays 3 and index 2 is still top 3.
// Statuses are stored by top number, so closing the gap would give every later top the status of
// its neighbour.
TEST_F(RosterTest, ATemplateWithoutDataKeepsTheNumbersOfTheTopsAfterIt) {
    ConstructionScope building;
    auto* list = GameObject::create("Roster")->addComponent<PlayerList>();
    // The middle template makes an object with no PlayerData. The log names it as template 2,
    // counting from 1, though its index is 1.
    list->templates = {topTemplate(1, {}), [] { return GameObject::create("Bare"); },
                       topTemplate(3, {UT::Die_X_Times, 7})};
    Engine::endConstruction();
    Engine::beginConstruction();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->player(2)->valueToUnlock, 7);
    EXPECT_TRUE(log.contains("PlayerList: template 2 has no PlayerData"));
}

// keys::selectedPlayer was read with default 1 by the roster and 0 by the race;
// both mean the first top, and every reader now picks the same one.
TEST_F(RosterTest, EveryReaderOfTheSelectionShowsTheSameTop) {
    // Here -1 means that no key is stored at all. A valid number gives the index one below it, so
    // 3 gives 2, while 0, 9 (past a roster of four) and -5 all fall back to the first top.
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 0}, {1, 0}, {3, 2}, {4, 3}, {9, 0}, {-5, 0}}; // stored, index
    for (const auto& [stored, index] : cases) {
        // Each round needs an empty engine and empty prefs. A list left from the round before
        // would remain PlayerList::instance, and a key left behind would spoil the case where
        // nothing is stored.
        Engine::reset();
        Prefs::deleteAll();
        if (stored != -1) keys::selectedPlayer.set(stored);
        PlayerList* roster = makeRoster({{}, {}, {}, {}});
        PlayerPresfManager::Init(roster->count());
        EXPECT_EQ(PlayerPresfManager::SelectedPlayerIndex(roster->count()), index) << "stored " << stored;

        ConstructionScope building;
        auto* race = GameObject::create("Init")->addComponent<SelectedPlayerInitializer>();
        // The race gets its own set of templates instead of the list. They are numbered the same
        // way, so equal names mean the same top.
        for (int i = 0; i < 4; ++i) race->playerTemplates.push_back(topTemplate(i + 1, {}));
        GameObject* homeParent = GameObject::create("Home");
        auto* spawn = GameObject::create("Spawn", &homeParent->transform());
        auto* home = homeParent->addComponent<DisplaySelectedPlayer>();
        home->playerList = roster;
        home->spawnPoint = &spawn->transform();
        auto* portrait = GameObject::create("Portrait");
        auto* image = portrait->addComponent<RawImage>();
        portrait->addComponent<SelectPlayer>();
        Engine::endConstruction();
        Engine::beginConstruction();

        // Names count from 1 and indexes from 0, so index 2 is expected as Top3.
        const std::string expected = "Top" + std::to_string(index + 1);
        ASSERT_TRUE(race->player);
        EXPECT_EQ(race->player->name, expected) << "race, stored " << stored;
        ASSERT_TRUE(home->model);
        EXPECT_EQ(home->model->name, expected) << "home, stored " << stored;
        // The portrait was given no roster, so it has to find the shared one. Comparing handles
        // shows that it uses that list's texture, not one that merely has the same name.
        EXPECT_EQ(image->texture, roster->player(index)->characterTexture) << "portrait, stored " << stored;
    }
}

} // namespace
