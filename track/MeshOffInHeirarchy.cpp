/*
 * Walks its own hierarchy once at start, switching off mesh renderers as it counts.
 */
#include "track/MeshOffInHeirarchy.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace spin {

void MeshOffInHeirarchy::start() {
    gameObject().visit(true, [this](GameObject& g) {
        // Inactive objects are neither counted nor hidden.
        if (!g.activeSelf()) return true;
        ++i;
        if (i > 1)
            if (auto* r = g.getComponent<MeshRenderer>()) r->setEnabled(false);
        return true;
    });
}

} // namespace spin
