#pragma once
// Finding components by type without dynamic_cast in the walk. Every
// component carries the number of its concrete class (given the first time
// that class is added to an object). Whether a class is, or derives from, a
// looked-for type T, and how far the T inside it lies from its Component
// base, is worked out once per pair with dynamic_cast and kept in T's table;
// from then on a lookup is an index into that table. The distance is the
// same for every object of one concrete class because no component class
// inherits virtually. Tables are filled on the frame loop's thread.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace spin {

namespace componentTypes {

// The next free class number (1, 2, ...).
std::uint32_t newId();

// The number of the concrete class C.
template <class C>
std::uint32_t idOf() {
    static const std::uint32_t id = newId();
    return id;
}

struct Cast {
    std::int32_t offset = 0;
    std::int8_t known = 0; // 0: not worked out yet; 1: is a T; -1: is not
};

template <class T>
std::vector<Cast>& table() {
    static std::vector<Cast> t;
    return t;
}

// The T inside c worked out by dynamic_cast, and kept for c's class.
template <class T>
[[gnu::noinline]] T* learn(Component* c) {
    T* t = dynamic_cast<T*>(c);
    const std::uint32_t id = c->typeId();
    if (id == 0) return t; // a class without a number is never kept
    std::vector<Cast>& tab = table<T>();
    if (tab.size() <= id) tab.resize(std::max<std::size_t>({id + 1, 64, tab.size() * 2}));
    tab[id].known = t ? 1 : -1;
    if (t) tab[id].offset = static_cast<std::int32_t>(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c));
    return t;
}

// c as a T, or null when it is none.
template <class T>
T* as(Component* c) {
    const std::vector<Cast>& tab = table<T>();
    const std::uint32_t id = c->typeId();
    if (id < tab.size()) {
        const Cast k = tab[id];
        if (k.known > 0) return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + k.offset);
        if (k.known < 0) return nullptr;
    }
    return learn<T>(c);
}

} // namespace componentTypes
} // namespace spin
