#pragma once
// A checked handle to an object, transform or component. Reads as empty once
// its target is destroyed; `if (ref)` is "if it still exists".
#include <cstdint>
#include <type_traits>

#include "platform/core/Assert.h"
#include "platform/core/Object.h"

namespace spin {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            index_ = target->handleIndex();
            generation_ = target->handleGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        Object* o = Handles::lookup(index_, generation_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    // Reaching through an empty or stale handle is a bug in the caller; with
    // engine checks on it stops the program there.
    T* operator->() const {
        T* target = get();
        SPIN_ASSERT(target, "member access through an empty or destroyed Ref");
        return target;
    }
    T& operator*() const {
        T* target = get();
        SPIN_ASSERT(target, "dereferencing an empty or destroyed Ref");
        return *target;
    }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    // Same target (or both empty/destroyed).
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    void reset() { index_ = generation_ = 0; }

private:
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace spin
