#pragma once
// Before the first frame, hides the mesh of every active object below its
// own (the counter passes 1 after the object itself).
#include "platform/core/Component.h"

namespace spin {

class MeshOffInHeirarchy : public Component {
public:
    int i = 0; // objects counted so far

    void start() override;
};

} // namespace spin
