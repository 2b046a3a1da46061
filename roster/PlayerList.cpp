/*
 * Builds one hidden copy per template at awake, so a top's data can be read without a new model,
 * and makes further models on request from the same templates. The two vectors stay aligned, so an
 * index means the same top in both.
 */
#include "roster/PlayerList.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "roster/PlayerData.h"

namespace spin {

PlayerData* PlayerList::player(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return players[static_cast<std::size_t>(index)].get();
}

GameObject* PlayerList::instantiatePlayer(int index, Transform* parent) const {
    // Tests templates, not players: an entry filled in at awake has a PlayerData but may have no
    // template to copy.
    if (index < 0 || index >= static_cast<int>(templates.size()) || !templates[static_cast<std::size_t>(index)]) {
        Log::error("PlayerList: no top at roster index " + std::to_string(index));
        return nullptr;
    }
    return instantiate(templates[static_cast<std::size_t>(index)], parent, false);
}

void PlayerList::awake() {
    if (!instance) instance = this;
    players.clear();
    for (std::size_t i = 0; i < templates.size(); ++i) {
        GameObject* model = templates[i] ? instantiate(templates[i], &transform(), false) : nullptr;
        PlayerData* data = model ? model->getComponent<PlayerData>() : nullptr;
        // Covers both an empty template and one whose root carries no PlayerData.
        if (!data) {
            Log::error("PlayerList: template " + std::to_string(i + 1) + " has no PlayerData");
            if (model) destroy(model);
            // An empty entry keeps the numbering of the tops after it.
            data = GameObject::create("MissingPlayer", &transform())->addComponent<PlayerData>();
            model = &data->gameObject();
        }
        model->setActive(false);
        players.emplace_back(data);
    }
}

void PlayerList::onDestroy() {
    if (instance.get() == this) instance.reset();
}

} // namespace spin
