#pragma once
// Identity for everything a handle can point at (objects, transforms,
// components). Handles are {index, generation} pairs into one slot table:
// a destroyed target bumps its slot's generation, so an old handle reads
// empty instead of dangling.
#include <cstdint>
#include <vector>

namespace spin {

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t handleIndex() const { return index_; }
    std::uint32_t handleGeneration() const { return generation_; }

protected:
    Object();

private:
    std::uint32_t index_;
    std::uint32_t generation_;
};

// The slot table behind Ref<T>.
class Handles {
public:
    // The live object in slot `index` if its generation still matches.
    static Object* lookup(std::uint32_t index, std::uint32_t generation) {
        auto& s = slots();
        if (index >= s.size()) return nullptr;
        const Slot& slot = s[index];
        return slot.generation == generation ? slot.object : nullptr;
    }
    // Number of live objects (tests and leak checks).
    static std::size_t liveCount();

private:
    friend class Object;
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    static std::vector<Slot>& slots();
    static std::vector<std::uint32_t>& freeList();
};

} // namespace spin
