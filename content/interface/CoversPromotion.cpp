/*
 * Keeps a process-wide list of the enabled markers, joined in onEnable and left in onDisable,
 * which anyOpen searches for one that counts as open.
 */
#include "content/interface/CoversPromotion.h"

#include <algorithm>

namespace spin {

bool CoversPromotion::anyOpen() {
    for (const Ref<CoversPromotion>& c : open_.get())
        if (c && c->isActiveAndEnabled() && (!c->whileEnabled || c->whileEnabled->enabled())) return true;
    return false;
}

void CoversPromotion::onEnable() {
    open_.get().emplace_back(this);
}

void CoversPromotion::onDisable() {
    std::vector<Ref<CoversPromotion>>& open = open_.get();
    // References that have become empty go out together with this one.
    open.erase(std::remove_if(open.begin(), open.end(),
                              [this](const Ref<CoversPromotion>& c) { return !c || c.get() == this; }),
               open.end());
}

} // namespace spin
