#include "platform/core/Object.h"

namespace spin {

std::vector<Handles::Slot>& Handles::slots() {
    static std::vector<Slot> s = [] {
        std::vector<Slot> v;
        v.reserve(4096);
        v.push_back({}); // index 0 is never used: an empty Ref is {0, 0}
        return v;
    }();
    return s;
}

// Never longer than the slot table, and given the same capacity whenever
// the table grows, so that freeing a slot (in a destructor) never allocates.
std::vector<std::uint32_t>& Handles::freeList() {
    static std::vector<std::uint32_t> f = [] {
        std::vector<std::uint32_t> v;
        v.reserve(slots().capacity());
        return v;
    }();
    return f;
}

std::size_t Handles::liveCount() {
    std::size_t n = 0;
    for (auto& s : slots()) n += s.object != nullptr;
    return n;
}

Object::Object() {
    auto& s = Handles::slots();
    auto& f = Handles::freeList();
    if (!f.empty()) {
        index_ = f.back();
        f.pop_back();
    } else {
        index_ = static_cast<std::uint32_t>(s.size());
        s.push_back({});
        if (f.capacity() < s.capacity()) f.reserve(s.capacity());
    }
    s[index_].object = this;
    generation_ = s[index_].generation;
}

Object::~Object() {
    auto& slot = Handles::slots()[index_];
    slot.object = nullptr;
    ++slot.generation;
    Handles::freeList().push_back(index_);
}

} // namespace spin
