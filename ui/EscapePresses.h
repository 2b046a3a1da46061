#pragma once
// Gives a dialog's way out to Esc (or any other pause key): the button on this
// object is pressed when the key goes down while the button was the top-most
// thing a player could press (as of the frame before, so that the press that
// closes one dialog does not also press the one below it).
#include "platform/core/Component.h"

namespace spin {

class EscapePresses : public Component {
public:
    void update() override;
    void lateUpdate() override;
    void onDisable() override { reachable_ = false; }

private:
    bool reachable_ = false;
};

} // namespace spin
