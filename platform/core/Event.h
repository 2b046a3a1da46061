#pragma once
// A class-level event. Listeners may subscribe or unsubscribe while the event
// is being raised: a listener removed mid-raise is skipped, one added mid-raise
// is first called by the next raise.
//
// subscribe() hands back a Subscription, a move-only handle that ends the
// subscription when it is destroyed or reset. The subscriber keeps it as a
// member, so its listener goes with the object it belongs to and no lambda is
// called after what it captures is gone. A handle may outlive its event (a
// button destroyed before the screen that listened to it): it then does nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace spin {

namespace detail {
// What a Subscription needs of an event whatever its arguments.
class EventListeners {
public:
    virtual ~EventListeners() = default;
    virtual void remove(std::uint32_t id) = 0;
};
} // namespace detail

// Ends its subscription when destroyed, reset or assigned over.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(const std::shared_ptr<detail::EventListeners>& listeners, std::uint32_t id)
        : listeners_(listeners), id_(id) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& o) noexcept : listeners_(std::move(o.listeners_)), id_(std::exchange(o.id_, 0)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            reset();
            listeners_ = std::move(o.listeners_);
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    ~Subscription() { reset(); }

    // Ends the subscription now; nothing when it has ended or its event is gone.
    void reset() {
        if (id_ == 0) return;
        if (auto l = listeners_.lock()) l->remove(id_);
        listeners_.reset();
        id_ = 0;
    }
    // True until reset (its event may be gone all the same).
    bool active() const { return id_ != 0; }

private:
    std::weak_ptr<detail::EventListeners> listeners_;
    std::uint32_t id_ = 0;
};

template <class... Args>
class Event {
public:
    Event() = default;
    // A copy has the same listeners (with ids of its own, so no handle ends them);
    // assigning one replaces this event's listeners, ending every subscription
    // to it.
    Event(const Event& o) : state_(std::make_shared<State>()) { state_->copyFrom(*o.state_); }
    Event& operator=(const Event& o) {
        if (this != &o) state_->copyFrom(*o.state_);
        return *this;
    }

    // Adds a listener for as long as the returned handle lives.
    Subscription subscribe(std::function<void(Args...)> fn) {
        state_->listeners.push_back({++state_->lastId, std::move(fn)});
        return Subscription(state_, state_->lastId);
    }
    // Calls every listener present when the raise began, in subscription order.
    void raise(Args... args) {
        State& s = *state_;
        auto keep = state_; // a listener may destroy the event's owner
        ++s.raising;
        const std::size_t n = s.listeners.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (s.listeners[i].id == 0) continue;
            auto fn = s.listeners[i].fn; // the listener may unsubscribe itself
            fn(args...);
        }
        if (--s.raising == 0) s.compact();
    }
    std::size_t listenerCount() const {
        std::size_t n = 0;
        for (auto& l : state_->listeners) n += l.id != 0;
        return n;
    }
    // Ends every subscription.
    void clear() {
        for (auto& l : state_->listeners) l.id = 0;
        if (state_->raising == 0) state_->compact();
    }

private:
    struct Listener {
        std::uint32_t id;
        std::function<void(Args...)> fn;
    };
    struct State : detail::EventListeners {
        std::vector<Listener> listeners;
        std::uint32_t lastId = 0;
        int raising = 0;

        void remove(std::uint32_t id) override {
            for (auto& l : listeners)
                if (l.id == id) l.id = 0;
            if (raising == 0) compact();
        }
        void compact() {
            std::erase_if(listeners, [](const Listener& l) { return l.id == 0; });
        }
        void copyFrom(const State& o) {
            for (auto& l : listeners) l.id = 0;
            if (raising == 0) compact();
            for (const Listener& l : o.listeners)
                if (l.id != 0) listeners.push_back({++lastId, l.fn});
        }
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace spin
