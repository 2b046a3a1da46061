#pragma once
// The opponents' faces: materials for the face plates over the tops, the
// same faces as pictures for the rank board, and the worried face. Also the
// draw of one face per opponent at the start of a level.
#include <string>
#include <vector>

#include "core/StoredKeys.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/ui/UiTexture.h"

namespace spin {

class OppFacialExprScript : public Component {
public:
    // The live one, set in its awake(); reads empty once it is destroyed.
    static inline Ref<OppFacialExprScript> instance;
    // Stored key of the drawn indexes.
    static inline const std::string key = keys::opponentFacialIndexes.name;

    std::vector<MaterialHandle> oppFacialMats; // faces for the plates over the tops
    std::vector<SpriteHandle> oppFacialUIs;    // the same faces, in the same order, for the board
    MaterialHandle worriedExprMat;             // the face of an opponent about to be dashed

    void awake() override { instance = this; }
    void onDestroy() override;

    // Draws CheckPositionManager::oppLength face indexes from oppFacialMats and stores them.
    void shuffleFacialIndexes();
    std::vector<int> getSelectedOpponentsFacialIndexes() const;
    std::vector<int> getSelectedUIFacialExpressionIndexes() const { return getSelectedOpponentsFacialIndexes(); }
};

} // namespace spin
