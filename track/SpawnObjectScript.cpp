/*
 * The first accepted player entry copies the template at an offset from the volume, tags the copy
 * "dead" and gives it a box collider. A falling body and a fixed heading are added on request.
 */
#include "track/SpawnObjectScript.h"

#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace spin {

void SpawnObjectScript::start() {
    objectSpawnFlag = false;
}

void SpawnObjectScript::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player") || objectSpawnFlag || !gameObject().compareTag("SpawnObject")) return;
    // Set before the template check, so a volume without a template logs its error on the first
    // entry and not on later ones.
    objectSpawnFlag = true;
    if (!spawnObjectsTemplate) {
        Log::error("SpawnObjectScript on " + gameObject().name + ": no template to copy");
        return;
    }
    GameObject* copy = instantiate(spawnObjectsTemplate, transform().position() + ZSpacing, math::identity());
    if (!copy) return;
    copy->tag = "dead";
    // The box fits the copy's own mesh, as a box added to a shaped object would.
    auto* box = copy->addComponent<BoxCollider>();
    if (auto* r = copy->getComponent<MeshRenderer>(); r && r->mesh) {
        box->setSize(r->mesh->bounds().size());
        box->setCenter(r->mesh->bounds().center);
    }
    // A velocity change ignores mass, so any copy starts down at 50 units per second.
    if (DropEffect) copy->addComponent<Rigidbody>()->addForce(Vec3(0, -50, 0), ForceMode::VelocityChange);
    if (RotateObjFlag) copy->transform().setRotation(math::euler(0, rotationY, 0));
}

} // namespace spin
