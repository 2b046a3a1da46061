#pragma once
// The roster: the ordered templates of the playable tops. Player numbers
// start at 1 with the free top, so roster index i is player number i + 1.
// When it wakes the list builds one hidden copy of each template under its
// own object, so that every reader can see a top's PlayerData without
// building a model; instantiatePlayer() builds a fresh, visible one.
//
// The first list created while none is alive becomes `instance`; later ones
// leave it in place (the notification canvas keeps its list across loads).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

namespace spin {

class PlayerData;
class Transform;

class PlayerList : public Component {
public:
    static inline Ref<PlayerList> instance;

    std::vector<Prefab> templates;        // set in the scene, one per top, in roster order
    std::vector<Ref<PlayerData>> players; // the templates' PlayerData, built at awake

    int count() const { return static_cast<int>(players.size()); }
    // The PlayerData of roster index `index` (0 for number 1), or nullptr.
    PlayerData* player(int index) const;
    // A new model of roster index `index` under `parent`, at the template's own
    // place; nullptr (and one log line) for an index outside the roster.
    GameObject* instantiatePlayer(int index, Transform* parent) const;

    void awake() override;
    void onDestroy() override;
};

} // namespace spin
