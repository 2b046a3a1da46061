// Creating the player's top from the stored selection, and the initializer's buttons.
#include <gtest/gtest.h>

#include <string>

#include "core/GlobalValues.h"
#include "core/SelectedPlayerInitializer.h"
#include "core/StoredKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/prefs/Prefs.h"

using namespace spin;

namespace {
// Checks that the initializer creates the top chosen by the stored selection, removes itself
// later, and reloads the scene on request only while no run is on. The stored selection counts
// from 1, while the initializer's own fields count from 0. The helper builds an initializer with
// three templates, and its static instance is how the other code and the tests reach it.
constexpr float frame = 1.0f / 60.0f;

// The tests find the player created as soon as this returns, although the templates are added
// after the component. Both steps therefore have to stay inside the construction scope.
SelectedPlayerInitializer* makeInitializer() {
    ConstructionScope building;
    GameObject* go = GameObject::create("SelectedPlayerInitializer");
    auto* spi = go->addComponent<SelectedPlayerInitializer>();
    // The name is captured by value, because the template is called after this loop variable is
    // gone.
    for (const char* name : {"TopA", "TopB", "TopC"})
        spi->playerTemplates.push_back([name] { return GameObject::create(name); });
    return spi;
}
} // namespace

TEST(SelectedPlayerInitializer, StoredSelectionPicksTheTemplate) {
    struct Case {
        int stored; // -1: nothing stored
        const char* created;
    };
    // 1-based; 0 or nothing is the first; a top beyond the roster falls back to the first.
    const Case cases[] = {{-1, "TopA"}, {0, "TopA"}, {1, "TopA"}, {3, "TopC"}, {2, "TopB"}, {7, "TopA"}};
    for (const Case& c : cases) {
        Engine::reset();
        // The stored keys are cleared too, so that -1 really means nothing is stored and not the
        // selection of the case before.
        Prefs::deleteAll();
        if (c.stored >= 0) keys::selectedPlayer.set(c.stored);
        SelectedPlayerInitializer* spi = makeInitializer();
        ASSERT_TRUE(spi->player) << "stored " << c.stored;
        EXPECT_EQ(spi->player->name, c.created) << "stored " << c.stored;
        EXPECT_EQ(spi->player->transform().position(), Vec3(0, 1, 0));
        EXPECT_EQ(SelectedPlayerInitializer::instance.get(), spi);
    }
}

TEST(SelectedPlayerInitializer, RemovesItselfTwoSecondsAfterItsFirstFrame) {
    SelectedPlayerInitializer* spi = makeInitializer();
    // These references become false once their object is destroyed, so they can be checked after
    // the initializer has gone, when the plain pointer no longer can.
    Ref<GameObject> holder = &spi->gameObject();
    Ref<GameObject> top = spi->player;
    // Checked at 1.9 and 2.1 seconds, on either side of the two-second removal.
    Engine::runGameSeconds(1.9f, frame);
    EXPECT_TRUE(holder);
    Engine::runGameSeconds(0.2f, frame);
    EXPECT_FALSE(holder);
    EXPECT_FALSE(SelectedPlayerInitializer::instance);
    EXPECT_TRUE(top); // the top stays
}

TEST(SelectedPlayerInitializer, ChangePlayerLookRereadsTheSelection) {
    SelectedPlayerInitializer* spi = makeInitializer();
    // The selection changes after the top was made, so the fields can only become 2 if the stored
    // value is read again.
    keys::selectedPlayer.set(3);
    LogCapture log;
    spi->ChangePlayerLook();
    EXPECT_EQ(spi->selectedPlayer, 2);
    EXPECT_EQ(spi->selectedBike, 2);
    EXPECT_TRUE(log.contains("selectedBike 2"));
}

TEST(SelectedPlayerInitializer, RestartReloadsOnlyWhenNoRunIsOn) {
    // The scene creates its own initializer, so Restart is called on one that belongs to a loaded
    // scene.
    SceneManager::setBuildList({{"Level1", [] { makeInitializer(); }}});
    ASSERT_TRUE(SceneManager::loadSceneNow("Level1"));
    SelectedPlayerInitializer* spi = SelectedPlayerInitializer::instance.get();
    ASSERT_NE(spi, nullptr);
    LogCapture log;
    // With a run on, Restart writes its log line and asks for no load. The flag is static, so it
    // is put back to false below.
    GlobalValues::gameStarted = true;
    spi->Restart();
    EXPECT_TRUE(log.contains("gs True"));
    EXPECT_FALSE(SceneManager::loadPending());
    GlobalValues::gameStarted = false;
    spi->Restart();
    EXPECT_TRUE(log.contains("gs False"));
    EXPECT_TRUE(SceneManager::loadPending());
}
