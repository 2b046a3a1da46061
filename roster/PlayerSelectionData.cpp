/*
 * Finds the shown background by comparing texture handles; where two entries hold the same
 * texture, the lower index wins.
 */
#include "roster/PlayerSelectionData.h"

#include "platform/ui/RawImage.h"

namespace spin {

int PlayerSelectionData::shownBackground() const {
    if (!playerBgImage || !playerBgImage->texture) return -1;
    for (std::size_t i = 0; i < levelBgTextures.size(); ++i)
        if (levelBgTextures[i] == playerBgImage->texture) return static_cast<int>(i);
    return -1;
}

} // namespace spin
