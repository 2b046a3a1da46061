#pragma once
// An outline around the graphic on the same object: four shadow copies, one
// toward each diagonal. Being a Shadow, it is found by a search for shadows.
#include "platform/ui/Shadow.h"

namespace spin {

class Outline : public Shadow {
public:
    int copyCount() const override { return 4; }
    Vec2 copyOffset(int i) const override {
        Vec2 d = effectDistance;
        static constexpr float sx[] = {1, -1, 1, -1}, sy[] = {1, 1, -1, -1};
        return {d.x * sx[i & 3], d.y * sy[i & 3]};
    }
};

} // namespace spin
