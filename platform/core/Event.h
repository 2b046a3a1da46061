#pragma once
// A class-level event. Listeners may subscribe or unsubscribe while the event
// is being raised: a listener removed mid-raise is skipped, one added mid-raise
// is first called by the next raise.
#include <cstdint>
#include <functional>
#include <vector>

namespace spin {

template <class... Args>
class Event {
public:
    using Id = std::uint32_t;

    // Adds a listener; keep the id to unsubscribe.
    Id subscribe(std::function<void(Args...)> fn) {
        listeners_.push_back({++lastId_, std::move(fn)});
        return lastId_;
    }
    // Removes a listener; unknown ids are ignored.
    void unsubscribe(Id id) {
        for (auto& l : listeners_)
            if (l.id == id) l.id = 0;
        if (raising_ == 0) compact();
    }
    // Calls every listener present when the raise began, in subscription order.
    void raise(Args... args) {
        ++raising_;
        const std::size_t n = listeners_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (listeners_[i].id == 0) continue;
            auto fn = listeners_[i].fn; // the listener may unsubscribe itself
            fn(args...);
        }
        if (--raising_ == 0) compact();
    }
    std::size_t listenerCount() const {
        std::size_t n = 0;
        for (auto& l : listeners_) n += l.id != 0;
        return n;
    }
    void clear() {
        for (auto& l : listeners_) l.id = 0;
        if (raising_ == 0) compact();
    }

private:
    struct Listener {
        Id id;
        std::function<void(Args...)> fn;
    };
    void compact() {
        std::erase_if(listeners_, [](const Listener& l) { return l.id == 0; });
    }
    std::vector<Listener> listeners_;
    Id lastId_ = 0;
    int raising_ = 0;
};

} // namespace spin
