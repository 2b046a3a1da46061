#pragma once
// Internal to platform/physics: smoothing of the joints between static boxes.
//
// A sphere rolling fast over the joint of two road boxes laid end to end sinks
// a little into the surface, so near the joint it also touches the top edge of
// the next box. Bullet gives that contact a normal tilted back against the
// motion, and at 200 units per second the solver turns it into a hop of tens of
// units. Each static solid box keeps a list of the static boxes it touches;
// when Bullet adds a contact on a box with neighbours, the component of the
// normal that points into a face covered by a neighbour is removed, so the
// contact pushes along the exposed surface only (as one long box would).
// Cost: nothing for boxes without neighbours; a few transforms per new contact
// point on those with neighbours.

namespace spin {

class PhysicsWorld;

class RoadJoints {
public:
    // Sets Bullet's contact-added hook to this world.
    static void install(PhysicsWorld& world);
    // A static solid box entered the world: find the static boxes it touches.
    static void link(PhysicsWorld& world, int slot);
    // A static solid box leaves the world: forget it on both sides.
    static void unlink(PhysicsWorld& world, int slot);
    // A static solid box moved.
    static void moved(PhysicsWorld& world, int slot) {
        unlink(world, slot);
        link(world, slot);
    }
};

} // namespace spin
