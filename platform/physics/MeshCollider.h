#pragma once
// The convex hull of a mesh's vertices. The points come from setPoints() or,
// when none were given, from the mesh source hook (the renderer sets it to read
// the object's mesh). Hull cost grows with the vertex count, so the hull is
// reduced to its outer points when built.
#include <functional>
#include <vector>

#include "platform/physics/Collider.h"

namespace spin {

class GameObject;

class MeshCollider : public Collider {
public:
    // Fills `out` with the object's mesh vertices in local space; false when it has no mesh.
    using MeshSource = std::function<bool(const GameObject&, std::vector<Vec3>& out)>;
    // Where colliders without their own points read the mesh (set once by the renderer).
    static MeshSource setMeshSource(MeshSource source); // returns the one it replaces

    // Uses these local-space points for the hull instead of the object's mesh.
    void setPoints(std::vector<Vec3> points);
    // The points in use (after reading the mesh source), empty when there is no mesh.
    const std::vector<Vec3>& points() const;

    std::unique_ptr<btCollisionShape> buildShape(Vec3 scale) const override;
    void localBox(Vec3 scale, Vec3& min, Vec3& max) const override;

private:
    void loadPoints() const;
    mutable std::vector<Vec3> points_;
    mutable bool loaded_ = false;
    mutable bool warned_ = false;
};

} // namespace spin
