/*
 * Keeps delayed calls in reusable slots, with a heap of small keys that yields the earliest due
 * one first. Cancelling only marks the slot; its key stays in the heap, and the slot is not reused
 * until run() pops that key. The live total and the target's own pending count change together,
 * exactly once per entry, when it is cancelled, dropped or run for the last time. purgeDestroyed()
 * has to come before the components' memory is freed, since it still reads them.
 */
#include "engine/core/delayed_calls.h"

#include <algorithm>
#include <utility>

#include "engine/core/world_impl.h"

namespace engine {

namespace {
// Summed float deltas land a hair short of a decimal deadline; count those as due.
constexpr double kDueSlack = 1e-5;
}  // namespace

InvokeHandle DelayedCalls::add(Component& target, InlineAction call, std::string_view name, double delay,
                               double period) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    const std::uint64_t sequence = nextSequence_++;
    // A negative delay counts as zero.
    const double due = world_.time().timeAsDouble() + std::max(0.0, delay);
    // Field by field: the slot's name keeps its memory from the call it held before.
    Entry& e = slots_[slot];
    e.due = due;
    e.sequence = sequence;
    e.period = period;
    e.target = &target;
    e.call = std::move(call);
    e.name.assign(name);
    e.cancelled = false;
    heap_.push_back(Key{due, sequence, slot});
    // Ordering by `later` puts the earliest key at the front; equal due times fall back to the
    // lower sequence.
    std::push_heap(heap_.begin(), heap_.end(), later);
    ++live_;
    ++ComponentAccess::pendingInvokes(target);
    return InvokeHandle{sequence};
}

// Call only once the slot's key has left the heap; otherwise a stale key would point at whatever
// call takes the slot next.
void DelayedCalls::release(std::uint32_t slot) {
    Entry& e = slots_[slot];
    e.call = nullptr;
    e.name.clear();
    e.target = nullptr;
    freeSlots_.push_back(slot);
}

void DelayedCalls::cancel(Component& target) {
    for (auto& e : slots_)
        if (e.target == &target && !e.cancelled) {
            e.cancelled = true;
            --live_;
            --ComponentAccess::pendingInvokes(target);
        }
}

void DelayedCalls::cancel(Component& target, std::string_view name) {
    for (auto& e : slots_)
        if (e.target == &target && !e.cancelled && e.name == name) {
            e.cancelled = true;
            --live_;
            --ComponentAccess::pendingInvokes(target);
        }
}

DelayedCalls::Entry* DelayedCalls::find(std::uint64_t sequence) {
    // Released slots have no target and finished or cancelled ones are marked, so an old handle
    // finds nothing even after its slot is reused.
    for (auto& e : slots_)
        if (e.target && !e.cancelled && e.sequence == sequence) return &e;
    return nullptr;
}

void DelayedCalls::cancel(InvokeHandle handle) {
    if (Entry* e = find(handle.id)) {
        e->cancelled = true;
        --live_;
        --ComponentAccess::pendingInvokes(*e->target);
    }
}

bool DelayedCalls::pending(const Component& target) const {
    // The count on the component answers this without scanning the slots.
    return ComponentAccess::pendingInvokes(const_cast<Component&>(target)) > 0;
}

bool DelayedCalls::pending(const Component& target, std::string_view name) const {
    for (const auto& e : slots_)
        if (e.target == &target && !e.cancelled && e.name == name) return true;
    return false;
}

bool DelayedCalls::pending(InvokeHandle handle) const {
    return const_cast<DelayedCalls*>(this)->find(handle.id) != nullptr;
}

void DelayedCalls::run() {
    const double now = world_.time().timeAsDouble() + kDueSlack;
    // Calls requested from inside this pass wait for the next one, even with delay 0.
    const std::uint64_t limit = nextSequence_;
    // Lent out for the pass: a pass run from inside a call takes fresh memory instead.
    std::vector<Key> later = std::exchange(later_, {});
    later.clear();
    while (!heap_.empty() && heap_.front().due <= now) {
        std::pop_heap(heap_.begin(), heap_.end(), DelayedCalls::later);
        Key key = heap_.back();
        heap_.pop_back();
        Entry& e = slots_[key.slot];
        if (e.cancelled) {
            // The pending counts were already lowered when the entry was cancelled, so only the
            // slot is given back here.
            release(key.slot);
            continue;
        }
        if (e.sequence >= limit) {
            // Set aside rather than pushed back, since it is still due and would be popped again
            // at once, without end.
            later.push_back(key);
            continue;
        }
        Component& target = *e.target;
        if (target.isDestroyed()) {
            e.cancelled = true;
            --live_;
            --ComponentAccess::pendingInvokes(target);
            release(key.slot);
            continue;
        }
        const bool repeating = e.period > 0.0;
        // The call may add entries (and grow slots_): run a copy.
        InlineAction call = repeating ? e.call : std::move(e.call);
        if (repeating) {
            // Steps from the previous due time, not from now, so the rhythm does not drift. A late
            // pass catches up: due at 1.0 with period 0.5, a pass at 2.1 runs it for 1.0, 1.5 and
            // 2.0.
            key.due += e.period;
            e.due = key.due;
            heap_.push_back(key);
            std::push_heap(heap_.begin(), heap_.end(), DelayedCalls::later);
        } else {
            // The books are closed before the call runs, so inside it a one-shot no longer counts
            // as pending and cancelling it changes nothing. A repeating entry is already queued
            // again and can cancel itself.
            e.cancelled = true;
            --live_;
            --ComponentAccess::pendingInvokes(target);
            release(key.slot);
        }
        World::Impl::call(target, "delayed call", call);
    }
    for (const Key& k : later) {
        heap_.push_back(k);
        std::push_heap(heap_.begin(), heap_.end(), DelayedCalls::later);
    }
    later.clear();
    // Hands the buffer back so its capacity serves the next pass.
    later_ = std::move(later);
}

void DelayedCalls::purgeDestroyed() {
    for (auto& e : slots_)
        if (e.target && !e.cancelled && e.target->isDestroyed()) {
            e.cancelled = true;
            --live_;
            --ComponentAccess::pendingInvokes(*e.target);
        }
    // Cancelled entries stay in the heap until popped; keep their targets from dangling.
    for (auto& e : slots_)
        if (e.cancelled) e.target = nullptr;
}

}  // namespace engine
