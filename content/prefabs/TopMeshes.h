#pragma once
// The spinning tops as lathe meshes: a profile turned about y, painted in
// bands by vertex colour so that one material serves a whole top.
#include "platform/math/Math.h"
#include "platform/render/Mesh.h"

namespace spin::content {

struct TopLook {
    Color body{0.95f, 0.30f, 0.25f, 1}; // cone and dome
    Color rim{1.0f, 0.85f, 0.25f, 1};   // the widest band
    Color stem{0.95f, 0.95f, 0.95f, 1}; // handle and tip
};

// A top one unit tall standing on its tip at the origin, about one unit wide.
MeshHandle topMesh(const TopLook& look, int segments = 40);

} // namespace spin::content
