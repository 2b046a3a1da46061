#pragma once
// Internal to platform/physics: turns the touching pairs of a step into
// contact and trigger callbacks.
//
// After each step the narrowphase manifolds are read into a flat list of
// points and one fragment per collider pair and manifold, keyed by the pair;
// the fragments are sorted and grouped into pairs, and that sorted pair list is
// merged with the previous step's to find what began, stayed and ended. The
// touching pairs rarely change between steps: when a step finds the same
// pairs in the same order as the last, the last sorting is reused, so a
// level full of resting pairs pays no sort per step. Trigger pairs keep no
// points, as their callbacks take none. Pairs refer to colliders by slot and
// generation, so a collider removed (or a slot reused) mid-dispatch is
// skipped, never followed.
//
// Resting pairs (a still prop's trigger on the road and its crates) stay for
// ever. A stay that reached no component (none of either side's objects
// overrides the stay callback) marks its pair quiet, and the pair's later
// stays are skipped until a component is attached anywhere or a collider
// changes body: the rules are unchanged, only calls that would do nothing are
// left out. All buffers keep their capacity: no allocation once a scene has
// run a while.
#include <cstdint>
#include <vector>

#include "platform/physics/Collision.h"

namespace spin {

class PhysicsWorld;

class ContactEvents {
public:
    // Reads this step's touching pairs, diffs them with the last step's and runs the callbacks.
    void run(PhysicsWorld& world);
    // Forgets every pair (a fresh world).
    void clear();
    // Pairs touching after the last run.
    int touchingPairs() const { return static_cast<int>(current_.size()); }

private:
    enum class Phase { Enter, Stay, Exit };
    struct Point {
        Vec3 position;
        Vec3 normal; // pointing toward the lower slot's collider
        float distance;
    };
    // The points of one collider pair found in one manifold (most pairs have one).
    struct Fragment {
        std::uint64_t key;   // lower slot, higher slot, trigger bit
        std::uint32_t first; // range in points_
        std::uint32_t count;
    };
    struct Pair {
        std::uint64_t key;
        std::uint32_t genA, genB;
        std::uint32_t firstFragment, fragments; // range in fragments_ (this step's pairs only)
        int bodyA, bodyB;                       // the colliders' body slots (who hears the pair)
        // Engine::componentsAttached() when a stay of this pair last reached no
        // component, or NotQuiet: while it holds, the stays are skipped.
        std::uint64_t quietAt;
    };
    static constexpr std::uint64_t NotQuiet = ~std::uint64_t{0};

    void gather(PhysicsWorld& world);
    void group(PhysicsWorld& world);
    void addFragment(std::uint64_t key, bool withPoint);
    void stay(PhysicsWorld& world, const Pair& was, Pair& now);
    // Both return whether a component's callback ran.
    bool dispatchPair(PhysicsWorld& world, const Pair& p, Phase phase);
    bool deliver(PhysicsWorld& world, int self, int other, const Pair& p, Phase phase, bool flip);
    bool live(PhysicsWorld& world, int slot, std::uint32_t gen) const;

    std::vector<Point> points_;
    std::vector<Fragment> fragments_;
    std::vector<Fragment> sorted_;          // fragments_ in key order, swapped in
    std::vector<std::uint64_t> lastKeys_;   // the last step's fragment keys, in discovery order
    std::vector<std::uint32_t> order_;      // the sorting permutation found for them
    std::vector<Pair> current_, previous_;
    std::vector<ContactPoint> scratch_;
};

} // namespace spin
