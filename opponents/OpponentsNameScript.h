#pragma once
// The display names the opponents are given, and the draw of one name per
// opponent at the start of a level.
#include <string>
#include <vector>

#include "core/StoredKeys.h"

namespace spin {

class OpponentsNameScript {
public:
    // Stored key of the drawn indexes ("12;97;3;150;").
    static inline const std::string key = keys::opponentNameIndexes.name;

    // The 164 names, in a fixed order.
    static const std::vector<std::string>& opponentNames();
    // Draws CheckPositionManager::oppLength name indexes and stores them.
    static void shuffleOpponentIndexes();
    // The stored indexes, one per opponent.
    static std::vector<int> getSelectedOpponentsIndexes();
};

} // namespace spin
