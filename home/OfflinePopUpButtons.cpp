/*
 * Shows the double button and gives the background a fixed height and y, keeping its width and x;
 * either may be unset.
 */
#include "home/OfflinePopUpButtons.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace spin {

void OfflinePopUpButtons::start() {
    if (collect2x) collect2x->gameObject().setActive(true);
    if (!backGround) return;
    backGround->setSizeDelta({backGround->sizeDelta().x, backGroundHeight});
    backGround->setAnchoredPosition({backGround->anchoredPosition().x, backGroundY});
}

} // namespace spin
