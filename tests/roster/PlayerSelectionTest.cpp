// The selection screen: what each item shows for the stored statuses and
// targets, what a tap does, the alert's texts and bar, the badge on the home
// view and the grid container's size.
#include "RosterFixture.h"

#include "core/StoredKeys.h"
#include "platform/tween/Tween.h"
#include "roster/DisplaySelectedPlayer.h"

using namespace rostertest;

namespace {

using BG = PlayerSelectionData::Background;

// Only the first top has no goal to reach. The other three have targets of 5, 3 and 4 with every
// counter at 0, so building the screen must leave them locked.
TEST_F(RosterTest, FreshInstallShowsTheFirstTopSelectedAndTheOthersLocked) {
    Selection s =
        makeSelection({{}, {UT::Jump_X_times, 5}, {UT::Die_X_Times, 3}, {UT::Unlock_with_X_consecutive_days, 4}});
    EXPECT_EQ(s.item(1)->shownBackground(), BG::bgSelected);
    EXPECT_TRUE(s.item(1)->selectButton->isOn());
    for (int n = 2; n <= 4; ++n) {
        EXPECT_EQ(s.item(n)->shownBackground(), BG::bgLocked) << n;
        EXPECT_FALSE(s.item(n)->selectButton->isOn()) << n;
        // The default of -9 is no status the roster uses, so getting it back proves that the key
        // is absent. Showing a locked top must not write its status.
        EXPECT_EQ(Prefs::getInt(keys::playerStats(n), -9), -9) << "nothing stored for " << n;
    }
    EXPECT_EQ(PlayerSelectionData::targetNumber, 1);
    // One item per top hangs under the content, and each can be found by its number, as in
    // Player_3.
    EXPECT_EQ(s.content->gameObject().getComponentsInChildren<PlayerSelection>().size(), 4u);
    EXPECT_NE(s.content->transform().find("Player_3"), nullptr);
    // The alert opened on the selected top.
    EXPECT_TRUE(s.alert->unlockAlert->gameObject().activeSelf());
    EXPECT_EQ(s.alert->text_discription->text, "Player Unlocked");
}

// Each top reaches its background by a different route. Tops 2 and 3 have no status and meet their
// targets (5 of 5 jumps, 4 of 4 days). Tops 4 and 5 have a stored status and stand at 0 of 50, so
// only that status can have unlocked them.
TEST_F(RosterTest, TargetsMetSinceTheLastVisitShowAsNew) {
    // Counters and statuses have to be stored before makeSelection, because it runs the screen's
    // first frame and the statuses are settled by the time it returns.
    Prefs::setInt(keys::jumpXTimes, 5);
    keys::consecutiveDay.set(4);
    Prefs::setInt(keys::playerStats(4), 2);
    Prefs::setInt(keys::playerStats(5), 3);
    Selection s = makeSelection({{},
                                 {UT::Jump_X_times, 5},
                                 {UT::Unlock_with_X_consecutive_days, 4},
                                 {UT::Die_X_Times, 50},
                                 {UT::Die_X_Times, 50}});
    EXPECT_EQ(s.item(2)->shownBackground(), BG::bgNew);
    // A counter top that meets its target goes straight to 0, while the days top below goes to 1.
    // Both look the same on screen, so the stored number is the only way to tell them apart.
    EXPECT_EQ(Prefs::getInt(keys::playerStats(2)), 0) << "found by the screen";
    EXPECT_EQ(s.item(2)->current_X_Value, 5);
    EXPECT_EQ(s.item(3)->shownBackground(), BG::bgNew);
    EXPECT_EQ(Prefs::getInt(keys::playerStats(3)), 1) << "a days top waits for its alert";
    EXPECT_EQ(s.item(4)->shownBackground(), BG::bgNew) << "unlocked, alert seen, never chosen";
    EXPECT_EQ(s.item(5)->shownBackground(), BG::bgChosenBefore);
}

// A stored 0 makes top 3 selectable although its jump target of 5 is not met. Top 2 has the same
// target and no status, and stays locked throughout.
TEST_F(RosterTest, TappingANewTopSelectsItAndTheOldOneTurnsChosenBefore) {
    Prefs::setInt(keys::playerStats(3), 0);
    Selection s = makeSelection({{}, {UT::Jump_X_times, 5}, {UT::Jump_X_times, 5}});
    s.tap(3);
    EXPECT_EQ(PlayerSelectionData::targetNumber, 3);
    EXPECT_EQ(keys::selectedPlayer.get(0), 3);
    // Selecting writes status 3 in two places, the stored key and the loaded array. If they
    // drifted apart, readers of the array would still count this top as new until the next Init.
    EXPECT_EQ(Prefs::getInt(keys::playerStats(3)), 3);
    EXPECT_EQ(PlayerPresfManager::playersStatsValue[3], 3);
    EXPECT_TRUE(s.item(3)->selectButton->isOn());
    EXPECT_EQ(s.item(3)->shownBackground(), BG::bgSelected);
    EXPECT_FALSE(s.item(1)->selectButton->isOn());
    EXPECT_EQ(s.item(1)->shownBackground(), BG::bgChosenBefore);
    EXPECT_EQ(s.item(2)->shownBackground(), BG::bgLocked);

    // Going back shows that a top chosen before can be selected again and that the swap of
    // backgrounds works in both directions.
    s.tap(1);
    EXPECT_EQ(keys::selectedPlayer.get(0), 1);
    EXPECT_EQ(s.item(3)->shownBackground(), BG::bgChosenBefore);
    EXPECT_EQ(s.item(1)->shownBackground(), BG::bgSelected);
}

// The tap is made to leave traces if it does too much: the alert's text is emptied and the
// selection key deleted first, so a refilled text shows that the alert reopened and a key that is
// still missing shows that nothing was saved.
TEST_F(RosterTest, TappingTheSelectedTopOnlyReopensTheAlert) {
    Prefs::setInt(keys::playerStats(2), 0);
    keys::selectedPlayer.set(2);
    Selection s = makeSelection({{}, {UT::Jump_X_times, 5}});
    s.alert->text_discription->text.clear();
    Prefs::deleteKey(keys::selectedPlayer);
    s.tap(2);
    EXPECT_EQ(s.alert->text_discription->text, "Player Unlocked");
    EXPECT_EQ(s.alert->text_discription_mission->text, "Select Player");
    EXPECT_FALSE(Prefs::hasKey(keys::selectedPlayer)) << "nothing stored again";
    // Status 0 would have become 3 had the tap gone through the normal selecting path, as it does
    // for a top that is not yet selected.
    EXPECT_EQ(Prefs::getInt(keys::playerStats(2)), 0) << "the status is left as it was";
    EXPECT_TRUE(s.item(2)->selectButton->isOn());
    // Turning its toggle off by hand does not unselect it.
    s.item(2)->selectButton->setIsOn(false);
    EXPECT_TRUE(s.item(2)->selectButton->isOn());
}

// The third top is only there to fill the roster. The second has 3 deaths of the 10 it needs,
// which gives the text 3/10 and a bar scaled to 3 / 10 = 0.3.
TEST_F(RosterTest, ALockedTopShowsItsProgressAndTarget) {
    Prefs::setInt(keys::dieXTimes, 3);
    Selection s = makeSelection({{}, {UT::Die_X_Times, 10}, {UT::Jump_X_times, 0}});
    s.tap(2);
    EXPECT_EQ(s.alert->text_heading->text, "Top2");
    EXPECT_EQ(s.alert->text_stats->text, "3/10");
    EXPECT_TRUE(s.alert->text_stats->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(s.alert->percentageBar->transform().localScale().x, 0.3f);
    EXPECT_EQ(s.alert->text_discription->text, "To Unlock");
    EXPECT_EQ(s.alert->text_discription_mission->text, "Die 10 times ");
    // This compares texture handles, so the alert must show the very texture that the item's data
    // holds.
    EXPECT_EQ(s.alert->selectedPlayerImage->texture, s.item(2)->playersData->characterTexture);
    EXPECT_EQ(keys::selectedPlayer.get(), 1) << "a locked top is not selected";
    EXPECT_EQ(s.item(2)->shownBackground(), BG::bgLocked);

    // The panel pops in sideways from nothing.
    Transform* panel = s.alert->unlockAlert->transform().child(0);
    // No frame has run since the tap, so the opening tween is still at its start. The 0.4 seconds
    // run next are enough for it to reach full width, and the same time is enough for closing.
    EXPECT_FLOAT_EQ(panel->localScale().x, 0.0f);
    Engine::runGameSeconds(0.4f, frame);
    EXPECT_FLOAT_EQ(panel->localScale().x, 1.0f);
    s.alert->DeActiveAlert();
    Engine::runGameSeconds(0.4f, frame);
    EXPECT_FLOAT_EQ(panel->localScale().x, 0.0f);
    EXPECT_TRUE(s.alert->unlockAlert->gameObject().activeSelf()) << "closed, it stays at zero width";
}

// A negative target is met by a progress of 0, since 0 is not below -2, so the stored lock of -1
// does not survive the screen's first frame.
TEST_F(RosterTest, ATargetOfZeroLockedByAStoredStatusDividesByOne) {
    Prefs::setInt(keys::playerStats(2), -1);
    Selection s = makeSelection({{}, {UT::Jump_X_times, -2}});
    // Progress 0 meets a target of -2: the screen finds it unlocked.
    EXPECT_EQ(Prefs::getInt(keys::playerStats(2)), 0);
    // player takes an index counted from 0, so 1 is top number 2. The alert is then called
    // directly with a progress of 4, because the screen itself no longer treats this top as
    // locked.
    PlayerData* data = s.roster->player(1);
    s.alert->OnUnlockButtonPressed(data, 4, nullptr, true);
    // The text is made from the target as it was, -2. The target in the data is then raised to 1
    // before the division, so the bar gets 4 / 1 = 4 and is not capped at full width.
    EXPECT_EQ(s.alert->text_stats->text, "4/-2");
    EXPECT_EQ(data->valueToUnlock, 1);
    EXPECT_FLOAT_EQ(s.alert->percentageBar->transform().localScale().x, 4.0f);
}

// The widths in the table fit 50, plus 220 for each full pair of tops, plus 200 for an odd one: 7
// tops give 50 + 3 * 220 + 200 = 910, and none leave the bare 50. The height is 200 for the even
// counts here and 410 for the odd ones.
TEST_F(RosterTest, TheGridContainerIsSizedForTwoRows) {
    struct Case {
        int count;
        Vec2 size;
    };
    for (const Case& c : {Case{6, {710, 200}}, Case{7, {910, 410}}, Case{1, {250, 410}}, Case{0, {50, 200}}})
        EXPECT_EQ(PlayerSelectionManager::contentSize(c.count, {200, 250}, {20, 20}), c.size) << c.count;

    // The same numbers must come out of a real screen, whose cell size and spacing are read from
    // the grid that makeSelection puts on the content.
    Selection s = makeSelection({{}, {}, {}, {}, {}, {}, {}});
    EXPECT_EQ(s.content->size(), Vec2(910, 410));
}

// No PlayerList exists in this test, neither assigned to the manager nor as the shared instance.
// The manager must then log the hint and build no items.
TEST_F(RosterTest, WithoutARosterTheScreenSaysWhereToStart) {
    ConstructionScope building;
    auto* manager = GameObject::create("Manager")->addComponent<PlayerSelectionManager>();
    manager->item = buildItem;
    // Ending the construction lets the new component start before the checks below. Beginning
    // another one gives the scope's destructor something to close.
    Engine::endConstruction();
    Engine::beginConstruction();
    EXPECT_TRUE(log.contains("PlayerList is not assign...start from MainScreen"));
    EXPECT_EQ(GameObject::findObjectsOfType<PlayerSelection>().size(), 0u);
}

// The list is made first and becomes PlayerList::instance, and the manager's own playerList is
// left empty so that it has to fall back on that instance.
TEST_F(RosterTest, TheManagerTakesTheSharedRosterWhenItHasNone) {
    makeRoster({{}, {}, {}});
    ConstructionScope building;
    auto* manager = GameObject::create("Manager")->addComponent<PlayerSelectionManager>();
    manager->content = RectTransform::create("Content");
    manager->item = buildItem;
    Engine::endConstruction();
    Engine::beginConstruction();
    EXPECT_EQ(GameObject::findObjectsOfType<PlayerSelection>().size(), 3u);
    // The test never calls Init, so the array was loaded by the manager. Its size is 4 for 3 tops
    // because element 0 is unused and tops are indexed by their number.
    EXPECT_EQ(PlayerPresfManager::playersStatsValue->size(), 4u);
}

struct Badge {
    DisplaySelectedPlayer* display = nullptr;
    Transform* badge = nullptr;
};

// The count text is a child of the badge, so hiding the badge hides the number too. playerList is
// left unset, which means a roster has to exist before this is called, and the components start
// when the scope closes on return.
Badge makeBadge() {
    Badge b;
    ConstructionScope building;
    GameObject* home = GameObject::create("Home");
    b.display = home->addComponent<DisplaySelectedPlayer>();
    GameObject* badge = GameObject::create("NewBadge", &home->transform());
    b.display->text_displayNewCharacter = GameObject::create("Count", &badge->transform())->addComponent<Text>();
    b.display->spawnPoint = &GameObject::create("Spawn", &home->transform())->transform();
    b.badge = &badge->transform();
    return b;
}

// Tops 2 and 5 make the count of 2: statuses 0 and 2 both mean unlocked but never chosen. Status 3
// is not new, top 4 has no key and is locked, and the selected top 1 is not counted.
TEST_F(RosterTest, TheBadgeCountsNewTopsAndWiggles) {
    Prefs::setInt(keys::playerStats(2), 0);
    Prefs::setInt(keys::playerStats(3), 3);
    Prefs::setInt(keys::playerStats(5), 2);
    makeRoster({{}, {}, {}, {}, {}});
    PlayerPresfManager::Init(5);
    Badge b = makeBadge();
    Engine::runFrames(1, frame);
    EXPECT_EQ(b.display->totalNewPlayers, 2);
    EXPECT_EQ(b.display->text_displayNewCharacter->text, "2");
    EXPECT_TRUE(b.badge->gameObject().activeSelf());
    EXPECT_TRUE(b.display->model) << "the selected top stands in the corner";
    // It swings from one side to the other for as long as it is there.
    float least = 0, most = 0;
    // 240 frames of 1/60 second are 4 seconds of swinging, and the extremes are collected over all
    // of them because the phase at any one frame is not known.
    for (int i = 0; i < 240; ++i) {
        Engine::runFrames(1, frame);
        float z = math::eulerAngles(b.badge->localRotation()).z;
        // Angles can come back in the range 0 to 360, where a lean to the negative side reads as a
        // large value: 345 becomes 345 - 360 = -15. Without this the minimum would never drop
        // below 0.
        if (z > 180) z -= 360;
        least = std::min(least, z);
        most = std::max(most, z);
    }
    EXPECT_LT(least, -10.0f);
    EXPECT_GT(most, 10.0f);
}

// Top 2 has been chosen before and top 3 is locked, so neither is new and the whole badge goes,
// not just its number.
TEST_F(RosterTest, TheBadgeHidesWithNoNewTops) {
    Prefs::setInt(keys::playerStats(2), 3);
    makeRoster({{}, {}, {}});
    PlayerPresfManager::Init(3);
    Badge b = makeBadge();
    Engine::runFrames(1, frame);
    EXPECT_EQ(b.display->totalNewPlayers, 0);
    EXPECT_FALSE(b.badge->gameObject().activeSelf());
}

} // namespace
