#pragma once
// Class-level state with an initial value registers how to reset itself, so
// a test can begin from a fresh process state with Statics::resetAll().
#include <functional>
#include <utility>

namespace spin {

class Statics {
public:
    // Adds a reset run by resetAll(); call once per static, at its construction.
    static void registerReset(std::function<void()> reset);
    // Puts every registered static back to its initial value.
    static void resetAll();
};

// A class-level value that resets to its initial value. Reads and writes like a T.
template <class T>
class Static {
public:
    Static() : Static(T{}) {}
    Static(T initial) : value_(initial), initial_(std::move(initial)) {
        Statics::registerReset([this] { value_ = initial_; });
    }
    Static(const Static&) = delete;
    Static& operator=(const Static&) = delete;

    Static& operator=(const T& v) {
        value_ = v;
        return *this;
    }
    Static& operator=(T&& v) {
        value_ = std::move(v);
        return *this;
    }
    operator T&() { return value_; }
    operator const T&() const { return value_; }
    T& get() { return value_; }
    const T& get() const { return value_; }
    T* operator->() { return &value_; }
    template <class I>
    auto& operator[](I i) {
        return value_[i];
    }

private:
    T value_;
    T initial_;
};

} // namespace spin
