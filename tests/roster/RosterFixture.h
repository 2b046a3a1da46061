/*
 * Builds in code what a scene and its prefabs would otherwise supply. A list of Top values becomes
 * templates through topTemplate, makeRoster puts them in a PlayerList, and makeSelection wires
 * that list, the content, the alert and the manager together. The manager then calls buildItem for
 * its items, which tests reach by number through Selection. Whatever a test wants stored has to be
 * in Prefs before makeSelection, because the first frame has already run when it returns.
 * RosterTest clears the engine and the prefs between tests.
 */
#pragma once
// Small rosters for the roster's tests: tops that are only a PlayerData with
// a type and a target, and a selection screen of plain items around them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "roster/GameStatistics.h"
#include "roster/PlayerData.h"
#include "roster/PlayerList.h"
#include "roster/PlayerPresfManager.h"
#include "roster/PlayerSelection.h"
#include "roster/PlayerSelectionManager.h"
#include "roster/PlayerUnlockHandler.h"

namespace rostertest {

using namespace spin;
using UT = PlayerData::UnlockType;

inline constexpr float frame = 1.0f / 60.0f;

// An empty pair of braces gives a jump target of 0, which a progress of 0 already meets, so it
// describes a top with nothing left to reach.
struct Top {
    UT type = UT::Jump_X_times;
    int target = 0;
};

// The returned function holds copies of the number and the Top, so it can be called long after the
// arguments are gone. Each call makes a new object with its own texture, both named after the
// number, and tests tell tops apart by those names.
inline Prefab topTemplate(int number, Top top) {
    return [number, top] {
        GameObject* g = GameObject::create("Top" + std::to_string(number));
        auto* data = g->addComponent<PlayerData>();
        data->_unlockType = top.type;
        data->valueToUnlock = top.target;
        data->playerName = "Top" + std::to_string(number);
        data->characterTexture = std::make_shared<UiTexture>();
        data->characterTexture->name = "Portrait" + std::to_string(number);
        return g;
    };
}

// A roster list of `tops`; the first entry is top number 1.
inline PlayerList* makeRoster(const std::vector<Top>& tops, const std::string& name = "Roster") {
    // The component is added before its templates are filled in, so the scope has to hold back its
    // start until the loop is done.
    ConstructionScope building;
    auto* list = GameObject::create(name)->addComponent<PlayerList>();
    for (std::size_t i = 0; i < tops.size(); ++i)
        list->templates.push_back(topTemplate(static_cast<int>(i) + 1, tops[i]));
    return list;
}

// The four textures are separate objects, because an item's state is told by which of them it
// shows.
inline std::array<TextureHandle, 4> backgrounds() {
    std::array<TextureHandle, 4> out;
    for (auto& t : out) t = std::make_shared<UiTexture>();
    return out;
}

// One grid item: background, portrait with a button, select toggle, unlock button.
inline GameObject* buildItem() {
    // The item's number is not set here; it is the manager that gives each item its place in the
    // roster.
    RectTransform* root = RectTransform::create("Item");
    auto* item = root->gameObject().addComponent<PlayerSelection>();
    item->playerBgImage = RectTransform::create("Background", root)->gameObject().addComponent<RawImage>();
    // The textures are made once and shared by all items.
    static const std::array<TextureHandle, 4> textures = backgrounds();
    item->levelBgTextures = textures;
    RectTransform* portrait = RectTransform::create("Portrait", root);
    item->playerImage = portrait->gameObject().addComponent<RawImage>();
    // The button sits on the portrait's own object, which is where tap looks for it.
    portrait->gameObject().addComponent<Button>();
    item->selectButton = RectTransform::create("SelectToggle", root)->gameObject().addComponent<Toggle>();
    item->unlockButton = RectTransform::create("UnlockButton", root)->gameObject().addComponent<Button>();
    return &root->gameObject();
}

// These are plain pointers to objects that the engine holds, so they are not to be used after
// Engine::reset.
struct Selection {
    PlayerList* roster = nullptr;
    PlayerSelectionManager* manager = nullptr;
    PlayerUnlockHandler* alert = nullptr;
    RectTransform* content = nullptr;

    // Gives null when no item has the number. tap uses the result directly, so it needs a number
    // that is on the screen.
    PlayerSelection* item(int number) const {
        for (PlayerSelection* s : content->gameObject().getComponentsInChildren<PlayerSelection>())
            if (s->number == number) return s;
        return nullptr;
    }
    // A tap on the item's portrait.
    void tap(int number) const { item(number)->playerImage->gameObject().getComponent<Button>()->click(); }
};

// A selection screen over a roster of `tops`, with its first frame run.
inline Selection makeSelection(const std::vector<Top>& tops) {
    Selection s;
    {
        // The inner block exists to close this scope before the frame below is run. Until then
        // nothing starts, so the parts can be wired in any order.
        ConstructionScope building;
        GameObject::create("GameStatistics")->addComponent<GameStatistics>();
        s.roster = makeRoster(tops);
        s.content = RectTransform::create("Content");
        auto* grid = s.content->gameObject().addComponent<GridLayout>();
        grid->cellSize = {200, 250};
        grid->spacing = {20, 20};

        RectTransform* alertRt = RectTransform::create("UnlockAlert");
        // The panel has to be the alert's first child, since the tween tests reach it as child 0.
        RectTransform::create("Panel", alertRt);
        auto* handler = GameObject::create("UnlockHandler")->addComponent<PlayerUnlockHandler>();
        handler->unlockAlert = alertRt;
        auto text = [](const char* name) { return RectTransform::create(name)->gameObject().addComponent<Text>(); };
        handler->text_heading = text("Heading");
        handler->text_discription = text("Description");
        handler->text_discription_mission = text("Mission");
        handler->text_stats = text("Stats");
        RectTransform* barFrame = RectTransform::create("BarFrame");
        handler->percentageBar = RectTransform::create("Bar", barFrame);
        handler->selectedPlayerImage = RectTransform::create("Portrait")->gameObject().addComponent<RawImage>();
        // The alert starts hidden, so a test that finds it active knows that the screen opened it.
        alertRt->gameObject().setActive(false);
        s.alert = handler;

        s.manager = GameObject::create("Manager")->addComponent<PlayerSelectionManager>();
        s.manager->playerList = s.roster;
        s.manager->content = s.content;
        s.manager->item = buildItem;
    }
    // This frame lets the screen finish building, with its items made and the alert open on the
    // selected top.
    Engine::runFrames(1, frame);
    return s;
}

class RosterTest : public testing::Test {
protected:
    // Captures the log lines that tests search, and does so even though SetUp turns the log quiet.
    LogCapture log;
    void SetUp() override {
        Log::setQuiet(true);
        Prefs::close();
        Screen::setSize(1080, 1920);
    }
    void TearDown() override {
        // Components go before the prefs are closed, so none of them outlives the store it reads.
        Engine::reset();
        Prefs::close();
        Log::setQuiet(false);
    }
};

} // namespace rostertest
