#pragma once
// The world's queue of delayed and repeated calls (Component::invoke*), ordered by due
// time then by request order. Entries of destroyed components are dropped.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/inline_action.h"

namespace engine {

class DelayedCalls {
public:
    explicit DelayedCalls(World& world) : world_(world) {}

    InvokeHandle add(Component& target, InlineAction call, std::string_view name, double delay, double period);
    void cancel(Component& target);
    void cancel(Component& target, std::string_view name);
    void cancel(InvokeHandle handle);
    bool pending(const Component& target) const;
    bool pending(const Component& target, std::string_view name) const;
    bool pending(InvokeHandle handle) const;
    std::size_t size() const { return live_; }

    // Runs every call due at the current scaled time that was requested before the pass.
    void run();
    // Drops entries whose component is destroyed (before their memory is freed).
    void purgeDestroyed();

private:
    struct Entry {
        double due;
        std::uint64_t sequence;
        double period;  // 0: once
        Component* target;
        InlineAction call;
        std::string name;
        bool cancelled;
    };
    struct Key {
        double due;
        std::uint64_t sequence;
        std::uint32_t slot;
    };
    static bool later(const Key& a, const Key& b) {
        return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
    }
    void release(std::uint32_t slot);
    Entry* find(std::uint64_t sequence);

    World& world_;
    std::vector<Entry> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Key> heap_;
    std::vector<Key> later_;  // run()'s calls for the next pass, kept between passes
    std::size_t live_ = 0;
    std::uint64_t nextSequence_ = 1;
};

}  // namespace engine
