/*
 * The road pieces form a ring addressed by three indices: current, next and last. Start lays them
 * end to end, and each accepted "roadSpawn" trigger moves the current piece past the last one and
 * steps all three indices together. A flag then blocks further moves for two seconds. The jump to
 * gameplay uses the same indices to place two pieces.
 */
#include "track/SartingRoadsLooper.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace spin {

void SartingRoadsLooper::awake() {
    instance = this;
}

void SartingRoadsLooper::onDestroy() {
    // A newer looper may have replaced this one already, and its registration must survive.
    if (instance.get() == this) instance.reset();
}

int SartingRoadsLooper::wrap(int index) const {
    const int n = static_cast<int>(startingRoads.size());
    // With three pieces, 0 gives 1 and 2 gives 0. An empty chain gives 0.
    return n == 0 ? 0 : (index + 1 > n - 1 ? 0 : index + 1);
}

void SartingRoadsLooper::start() {
    float z = startPointOnZ;
    for (auto& road : startingRoads) {
        if (road) road->setPosition(Vec3(0, 0, z));
        z += roadLength;
    }
    currentRoadIndex = 0;
    nextRoadIndex = 1;
    lastRoadIndex = static_cast<int>(startingRoads.size()) - 1;
    transpositioning = false;
}

void SartingRoadsLooper::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("roadSpawn") || transpositioning) return;
    const int n = static_cast<int>(startingRoads.size());
    if (n == 0 || currentRoadIndex >= n || lastRoadIndex < 0 || lastRoadIndex >= n) return;
    transpositioning = true;
    Transform* current = startingRoads[static_cast<std::size_t>(currentRoadIndex)].get();
    Transform* last = startingRoads[static_cast<std::size_t>(lastRoadIndex)].get();
    // Three pieces starting at 4000 end with the last at 5313, so the first moves to 5969.5. The
    // indices then go from 0, 1, 2 to 1, 2, 0, which makes the moved piece the last.
    if (current && last) current->setPosition(Vec3(0, 0, last->position().z + roadLength));
    currentRoadIndex = wrap(currentRoadIndex);
    nextRoadIndex = wrap(nextRoadIndex);
    lastRoadIndex = wrap(lastRoadIndex);
    startRoutine(endTranspositioning());
}

Routine SartingRoadsLooper::endTranspositioning() {
    co_await waitSeconds(2);
    transpositioning = false;
}

void SartingRoadsLooper::jumpToGameplay(float bikeStartPointZ) {
    const int n = static_cast<int>(startingRoads.size());
    if (currentRoadIndex < 0 || currentRoadIndex >= n) return;
    Transform* current = startingRoads[static_cast<std::size_t>(currentRoadIndex)].get();
    if (!current) return;
    const Vec3 c = current->position();
    // The piece keeps its z offset from this object: if it lies 100 behind, it ends 100 behind
    // bikeStartPointZ.
    current->setPosition(Vec3(0, c.y, c.z - transform().position().z + bikeStartPointZ));
    if (Transform* cube = current->find("cube (1)")) cube->gameObject().setActive(false);
    if (nextRoadIndex < 0 || nextRoadIndex >= n) return;
    if (Transform* next = startingRoads[static_cast<std::size_t>(nextRoadIndex)].get()) {
        next->setPosition(Vec3(0, current->position().y, current->position().z + roadLength));
        if (Transform* cube = next->find("cube (1)")) cube->gameObject().setActive(false);
    }
}

} // namespace spin
