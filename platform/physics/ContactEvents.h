#pragma once
// Internal to platform/physics: turns the touching pairs of a step into
// contact and trigger callbacks.
//
// After each step the narrowphase manifolds are read into a flat list of
// points and one fragment per collider pair and manifold, keyed by the pair;
// the fragments are sorted and grouped into pairs, and that sorted pair list is
// merged with the previous step's to find what began, stayed and ended. The
// touching pairs rarely change between steps: when a step finds the same
// pairs in the same order as the last, the last sorting is reused. The
// manifolds between two resting objects (asleep, and not a dynamic body) are
// kept in a batch of their own: Bullet did not touch them, so while their list
// is the same they are not read again, and while they are all quiet (below)
// the step's walk leaves them out too. Trigger pairs keep no points, as their
// callbacks take none. Pairs refer to colliders by slot and generation, so a
// collider removed (or a slot reused) mid-dispatch is skipped, never followed.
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

#include <btBulletCollisionCommon.h>

#include "platform/physics/Collision.h"

namespace spin {

class PhysicsWorld;

class ContactEvents {
public:
    ContactEvents();
    // Reads this step's touching pairs, diffs them with the last step's and runs the callbacks.
    void run(PhysicsWorld& world);
    // Forgets every pair (a fresh world).
    void clear();
    // Pairs touching after the last run.
    int touchingPairs() const { return static_cast<int>(liveBefore_.size() + resting_.pairs.size()); }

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
        std::uint32_t first; // range in its batch's points
        std::uint32_t count;
    };
    struct Pair {
        std::uint64_t key;
        std::uint32_t genA, genB;
        std::uint32_t firstFragment, fragments; // range in its batch's fragments (this step's pairs only)
        int bodyA, bodyB;                       // the colliders' body slots (who hears the pair)
        // Engine::componentsAttached() when a stay of this pair last reached no
        // component, or NotQuiet: while it holds, the stays are skipped.
        std::uint64_t quietAt;
        bool resting; // read from the resting batch
    };
    static constexpr std::uint64_t NotQuiet = ~std::uint64_t{0};
    // The points, fragments and pairs read from a set of manifolds.
    struct Batch {
        std::vector<Point> points;
        std::vector<Fragment> fragments;
        std::vector<Fragment> sorted;        // fragments in key order, swapped in
        std::vector<std::uint64_t> lastKeys; // the last sorting's fragment keys, in discovery order
        std::vector<std::uint32_t> order;    // the sorting permutation found for them
        std::vector<Pair> pairs;             // sorted by key
        void reserve(std::size_t n);
        void clear();
    };
    // A manifold between two resting objects, as it stood when read.
    struct Resting {
        const btPersistentManifold* manifold;
        const btCollisionObject* a;
        const btCollisionObject* b;
        int contacts;
        bool operator==(const Resting&) const = default;
    };

    static bool resting(const btCollisionObject& o);
    void gather(PhysicsWorld& world);
    void read(PhysicsWorld& world, const btPersistentManifold& manifold, Batch& batch);
    static void sortAndGroup(PhysicsWorld& world, Batch& batch, bool isResting);
    static void addFragment(Batch& batch, std::uint64_t key, bool withPoint);
    void walk(PhysicsWorld& world, const std::vector<Pair>& before, std::vector<Pair>& after);
    void runAll(PhysicsWorld& world);
    void runLive(PhysicsWorld& world);
    void noteRestingQuiet();
    void stay(PhysicsWorld& world, const Pair& was, Pair& now);
    void stayOrReenter(PhysicsWorld& world, const Pair& was, Pair& now);
    // Both return whether a component's callback ran.
    bool dispatchPair(PhysicsWorld& world, const Pair& p, Phase phase);
    bool deliver(PhysicsWorld& world, int self, int other, const Pair& p, Phase phase, bool flip);
    bool live(PhysicsWorld& world, int slot, std::uint32_t gen) const;

    Batch live_;                                   // manifolds with an awake object, read each step
    Batch resting_;                                // the resting ones, read again when their list changes
    std::vector<Resting> manifest_, lastManifest_; // this step's and the last read resting manifolds
    // The last step's pairs: those read from the live batch, and (in
    // resting_.pairs, with their quiet marks) the resting ones.
    std::vector<Pair> liveBefore_;
    std::vector<Pair> restingBefore_;      // the resting pairs before a change, for one walk
    std::vector<Pair> current_, previous_; // both steps in full, when the resting pairs changed
    bool restingChanged_ = false;
    // Engine::componentsAttached() when every resting pair was last found quiet, or NotQuiet.
    std::uint64_t restingQuietAt_ = NotQuiet;
    std::vector<ContactPoint> scratch_;
};

} // namespace spin
