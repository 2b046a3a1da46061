/*
 * Stores one drawn face index per opponent and reads them back, with oppFacialMats setting the
 * pool size both times.
 */
#include "opponents/OppFacialExprScript.h"

#include "opponents/CheckPositionManager.h"
#include "opponents/IndexDraw.h"
#include "platform/prefs/Prefs.h"

namespace spin {

void OppFacialExprScript::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void OppFacialExprScript::shuffleFacialIndexes() {
    const int pool = static_cast<int>(oppFacialMats.size());
    Prefs::setString(key, IndexDraw::format(IndexDraw::draw(CheckPositionManager::oppLength, pool, "face")));
}

// Matches the last shuffle only while oppLength is unchanged; further opponents read index 0, the
// first face.
std::vector<int> OppFacialExprScript::getSelectedOpponentsFacialIndexes() const {
    return IndexDraw::parse(Prefs::getString(key), CheckPositionManager::oppLength,
                            static_cast<int>(oppFacialMats.size()));
}

} // namespace spin
