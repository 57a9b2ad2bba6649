#pragma once
// Multicast event: the change notifications and callbacks game objects hand each other.
// Handlers may add or remove handlers (themselves included) while the event is being
// raised: a removed handler is not called again, an added one runs from the next raise.
// Copying an object that holds an event gives the copy no handlers: handlers capture
// their subscriber and belong to the live original.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    // Names one subscription; 0 is never handed out.
    using Id = std::uint64_t;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    // Moving hands the handlers over (when not being raised).
    Event(Event&& other) noexcept { take(other); }
    Event& operator=(Event&& other) noexcept {
        if (this != &other) take(other);
        return *this;
    }

    // `owner` lets a subscriber drop all its handlers at once (removeOwner).
    Id add(Handler handler, const void* owner = nullptr) {
        Id id = ++lastId_;
        // While raising, new handlers wait aside so the running ones never move.
        (depth_ > 0 ? added_ : slots_).push_back(Slot{id, owner, std::move(handler), true});
        return id;
    }
    Id operator+=(Handler handler) { return add(std::move(handler)); }

    // True when the subscription existed.
    bool remove(Id id) {
        return dropIf([id](const Slot& s) { return s.id == id; }, true);
    }
    void operator-=(Id id) { remove(id); }
    void removeOwner(const void* owner) {
        dropIf([owner](const Slot& s) { return s.owner == owner; }, false);
    }
    void clear() {
        dropIf([](const Slot&) { return true; }, false);
    }

    std::size_t size() const { return slots_.size() + added_.size() - removed_; }
    bool empty() const { return size() == 0; }

    // Calls every handler in subscription order. A throwing handler stops the raise
    // and the exception reaches the caller, as with a plain call.
    void invoke(Args... args) {
        ++depth_;
        struct Guard {
            Event* e;
            ~Guard() {
                if (--e->depth_ == 0) e->settle();
            }
        } guard{this};
        const std::size_t n = slots_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (slots_[i].alive) slots_[i].handler(args...);
    }
    void operator()(Args... args) { invoke(args...); }

private:
    struct Slot {
        Id id;
        const void* owner;
        Handler handler;
        bool alive;
    };

    void take(Event& other) {
        if (other.depth_ > 0) return;
        slots_ = std::move(other.slots_);
        added_ = std::move(other.added_);
        removed_ = std::exchange(other.removed_, 0);
        lastId_ = other.lastId_;
        other.slots_.clear();
        other.added_.clear();
    }

    template <class Pred>
    bool dropIf(Pred pred, bool firstOnly) {
        bool any = false;
        for (auto* list : {&slots_, &added_})
            for (auto& slot : *list)
                if (slot.alive && pred(slot)) {
                    slot.alive = false;
                    ++removed_;
                    any = true;
                    if (firstOnly) return settleIfIdle(), true;
                }
        settleIfIdle();
        return any;
    }
    void settleIfIdle() {
        if (depth_ == 0) settle();
    }
    void settle() {
        if (removed_ > 0) {
            std::erase_if(slots_, [](const Slot& s) { return !s.alive; });
            std::erase_if(added_, [](const Slot& s) { return !s.alive; });
            removed_ = 0;
        }
        if (!added_.empty()) {
            for (auto& s : added_) slots_.push_back(std::move(s));
            added_.clear();
        }
    }

    std::vector<Slot> slots_;
    std::vector<Slot> added_;
    std::size_t removed_ = 0;
    int depth_ = 0;
    Id lastId_ = 0;
};

}  // namespace engine
