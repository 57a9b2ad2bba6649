/*
 * Plays animations on numbered tracks, where each track has a current entry, a chain of entries
 * queued behind it and at most one entry it is fading from. update() moves the clocks, hands over
 * to queued entries and collects notices. apply(), boneSteps() and applySlots() only read that
 * state, all through forEachStep, so they agree on order and weights. Notices go into one pending
 * list, which drain() delivers once the tracks have been changed, so a listener may start or clear
 * animations itself.
 */
#include "platform/skeleton/animation_state.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <new>

#include "platform/skeleton/skeleton.h"

namespace platform {
namespace {

// One shared instance, because isEmptyAnimation() compares pointers, not names. It has no
// timelines and no duration, so applying it changes nothing and a fade to it reveals what lies
// beneath.
const std::shared_ptr<const Animation>& emptyAnimation() {
    static const std::shared_ptr<const Animation> empty = [] {
        auto animation = std::make_shared<Animation>();
        animation->name = "<empty>";
        return animation;
    }();
    return empty;
}

// Every animation change makes an entry: their blocks go on a free list of the thread
// instead of back to the heap, so a long battle stops allocating once it has its peak.
struct FreeBlock {
    // The link is written into the freed block itself, so the list needs no memory of its own.
    FreeBlock* next;
};

struct EntryBlocks {
    // Blocks beyond this count go back to the heap, which bounds what one thread holds on to.
    static constexpr std::size_t kMostKept = 4096;
    FreeBlock* head = nullptr;
    std::size_t kept = 0;
    std::size_t size = 0;  // of the one block type the entries use
    ~EntryBlocks() {
        while (head) {
            FreeBlock* b = head;
            head = b->next;
            ::operator delete(b);
        }
        kept = 0;
    }
};

// Being per thread, the list needs no lock. A block joins the list of the thread that frees it,
// whichever thread allocated it.
thread_local EntryBlocks entryBlocks;

// Under the sanitizers every entry goes back to the heap, so a use after its end is caught.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kKeepBlocks = false;
#else
constexpr bool kKeepBlocks = true;
#endif

// allocate_shared rebinds this to its own type, which holds the reference counts and the entry
// together, so T is not TrackEntry when allocate() runs. That is why block sizes are compared
// through sizeof(T).
template <class T>
struct EntryAllocator {
    using value_type = T;
    EntryAllocator() = default;
    template <class U>
    EntryAllocator(const EntryAllocator<U>&) {}

    T* allocate(std::size_t n) {
        static_assert(sizeof(T) >= sizeof(FreeBlock) && alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        EntryBlocks& blocks = entryBlocks;
        if (kKeepBlocks && n == 1 && blocks.head && blocks.size == sizeof(T)) {
            FreeBlock* b = blocks.head;
            blocks.head = b->next;
            --blocks.kept;
            return static_cast<T*>(static_cast<void*>(b));
        }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) {
        EntryBlocks& blocks = entryBlocks;
        // The first block given back fixes the size for this thread; blocks of another size bypass
        // the list, since a reused block must fit exactly.
        if (kKeepBlocks && n == 1 && (blocks.size == 0 || blocks.size == sizeof(T)) &&
            blocks.kept < EntryBlocks::kMostKept) {
            blocks.size = sizeof(T);
            // The entry's lifetime is over here, so its memory may be overwritten with the link.
            blocks.head = ::new (static_cast<void*>(p)) FreeBlock{blocks.head};
            ++blocks.kept;
            return;
        }
        ::operator delete(p);
    }
    template <class U>
    bool operator==(const EntryAllocator<U>&) const {
        // The allocator has no state of its own, so any copy may free what another allocated.
        return true;
    }
};

}  // namespace

// Setting the same pair again replaces its duration; pairs never set use defaultMix.
void AnimationStateData::setMix(const std::string& from, const std::string& to, float duration) {
    mixes_[{from, to}] = duration;
}

float AnimationStateData::getMix(const std::string& from, const std::string& to) const {
    const auto it = mixes_.find(MixOrder::Names{from, to});
    return it == mixes_.end() ? defaultMix : it->second;
}

bool TrackEntry::isEmptyAnimation() const { return animation_ == emptyAnimation(); }

// Moving trackLast_ as well makes this a jump: the next advance() starts at the new time and the
// skipped events do not fire. Even a jump to 0 leaves out events keyed at 0, since trackLast_ is
// no longer negative.
void TrackEntry::setTrackTime(float time) {
    trackTime_ = time;
    trackLast_ = time;
}

// With duration 2 and track time 5, a loop shows time 1 and a single play stays at 2.
float TrackEntry::animationTime() const {
    const float duration = animation_->duration;
    if (duration <= 0) return 0;
    if (loop) return std::fmod(trackTime_, duration);
    return std::min(trackTime_, duration);
}

AnimationState::AnimationState(std::shared_ptr<const AnimationStateData> data) : data_(std::move(data)) {
    assert(data_ && "AnimationState needs data");
}

// Grows the list on demand, which may move the elements, so a reference from an earlier call must
// not be kept across a call for a higher track.
std::shared_ptr<TrackEntry>& AnimationState::slot(int track) {
    assert(track >= 0 && track < 64 && "track index out of range");
    if (track >= static_cast<int>(tracks_.size())) tracks_.resize(track + 1);
    return tracks_[track];
}

TrackEntry* AnimationState::getCurrent(int track) {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[track].get();
}

const TrackEntry* AnimationState::getCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[track].get();
}

// The mix duration is looked up by the two names when the entry is made. Without a predecessor it
// keeps the entry's default until the caller sets it.
std::shared_ptr<TrackEntry> AnimationState::newEntry(int track, std::shared_ptr<const Animation> animation,
                                                     bool loop, const TrackEntry* from) {
    auto entry = std::allocate_shared<TrackEntry>(EntryAllocator<TrackEntry>{});
    entry->animation_ = std::move(animation);
    entry->trackIndex_ = track;
    entry->loop = loop;
    if (from) entry->mixDuration = data_->getMix(from->name(), entry->name());
    return entry;
}

// Replaces the track's entry and queues End for the old one before Start for the new one. It does
// not deliver them; callers must drain() afterwards.
void AnimationState::makeCurrent(int track, std::shared_ptr<TrackEntry> entry) {
    std::shared_ptr<TrackEntry>& current = slot(track);
    if (current) {
        queue(Notice::End, current);
        // Mixing from an entry that never showed (still delayed) would pop; cut instead.
        if (entry->mixDuration > 0 && current->delay <= 0) {
            // The outgoing entry drops its queue and its own fade source, so fades never chain:
            // interrupting a fade from A to B with C blends only B into C.
            current->next_.reset();
            current->mixingFrom_.reset();
            entry->mixingFrom_ = current;
        }
    }
    entry->mixTime_ = 0;
    current = std::move(entry);
    queue(Notice::Start, current);
}

// An unknown name returns null and leaves the track as it was.
TrackEntry* AnimationState::setAnimation(int track, const std::string& name, bool loop) {
    auto animation = data_->skeletonData()->findAnimation(name);
    if (!animation) return nullptr;
    return setAnimation(track, std::move(animation), loop);
}

TrackEntry* AnimationState::setAnimation(int track, std::shared_ptr<const Animation> animation, bool loop) {
    assert(animation && "setAnimation needs an animation");
    auto entry = newEntry(track, std::move(animation), loop, slot(track).get());
    TrackEntry* raw = entry.get();
    makeCurrent(track, std::move(entry));
    drain();
    return raw;
}

TrackEntry* AnimationState::addAnimation(int track, const std::string& name, bool loop, float delay) {
    auto animation = data_->skeletonData()->findAnimation(name);
    if (!animation) return nullptr;
    return addAnimation(track, std::move(animation), loop, delay);
}

TrackEntry* AnimationState::addAnimation(int track, std::shared_ptr<const Animation> animation, bool loop,
                                         float delay) {
    assert(animation && "addAnimation needs an animation");
    // The predecessor is the end of the queue, not the current entry, because that is what will be
    // playing when this one takes over.
    TrackEntry* last = slot(track).get();
    while (last && last->next_) last = last->next_.get();
    return addEntry(track, newEntry(track, std::move(animation), loop, last), delay);
}

TrackEntry* AnimationState::addEntry(int track, std::shared_ptr<TrackEntry> entry, float delay) {
    std::shared_ptr<TrackEntry>& current = slot(track);
    TrackEntry* raw = entry.get();
    if (!current) {
        // With nothing to wait for, the entry becomes current at once and counts down its own
        // delay. Its Start notice goes out now, before the delay has run.
        entry->delay = std::max(0.0f, delay);
        makeCurrent(track, std::move(entry));
        drain();
        return raw;
    }
    TrackEntry* last = current.get();
    while (last->next_) last = last->next_.get();
    // A positive delay is a track time of the preceding entry. Zero or less counts back from that
    // entry's end, so the fade finishes as it ends: duration 2 and mix 0.2 give 1.8. For a current
    // loop at track time 5 the pass ends at 6, giving 5.8.
    if (delay <= 0) {
        float end = last->duration();
        // A loop that is already playing hands over at the end of its current pass.
        if (last == current.get() && last->loop && end > 0)
            end = (std::floor(last->trackTime_ / end) + 1) * end;
        delay = std::max(0.0f, end - entry->mixDuration + delay);
    }
    entry->delay = delay;
    last->next_ = std::move(entry);
    return raw;
}

// Fades the track out. No predecessor is passed because the caller's duration replaces any
// looked-up mix; update() removes the entry once the fade is over.
TrackEntry* AnimationState::setEmptyAnimation(int track, float mixDuration) {
    auto entry = newEntry(track, emptyAnimation(), false, nullptr);
    entry->mixDuration = mixDuration;
    TrackEntry* raw = entry.get();
    makeCurrent(track, std::move(entry));
    drain();
    return raw;
}

TrackEntry* AnimationState::addEmptyAnimation(int track, float mixDuration, float delay) {
    auto entry = newEntry(track, emptyAnimation(), false, nullptr);
    entry->mixDuration = mixDuration;
    return addEntry(track, std::move(entry), delay);
}

// Cuts without a fade. Queued entries go with the current one and get no notices, as they never
// started.
void AnimationState::clearTrack(int track) {
    if (track < 0 || track >= static_cast<int>(tracks_.size()) || !tracks_[track]) return;
    queue(Notice::End, tracks_[track]);
    tracks_[track].reset();
    drain();
}

void AnimationState::clearTracks() {
    for (auto& entry : tracks_) {
        if (entry) queue(Notice::End, entry);
        entry.reset();
    }
    // Delivered only after the loop, so an animation started by an End listener is not cleared
    // again.
    drain();
}

// Moves one entry's clock and queues the events and completions it passes. `shared` must own
// `entry`: each notice holds it, which keeps the entry and the animation its event pointers refer
// to alive until delivery.
void AnimationState::advance(TrackEntry& entry, const std::shared_ptr<TrackEntry>& shared, float delta) {
    // The first step starts at -1, which makes collectEvents include events keyed at 0.
    const float from = entry.trackLast_ < 0 && entry.trackTime_ == 0 ? -1 : entry.trackTime_;
    const float to = entry.trackTime_ + delta;
    scratch_.clear();
    entry.animation_->collectEvents(from, to, entry.loop, scratch_);
    for (const AnimationEvent* e : scratch_) queue(Notice::Event, shared, e);
    const float duration = entry.duration();
    // The -1 marker must not reach the pass count, where it would add a completion that never
    // happened.
    const float start = std::max(0.0f, from);
    if (entry.loop && duration > 0) {
        // With duration 1, a step from 0.8 to 2.3 crosses two ends and completes twice. A single
        // play completes once, on the step that reaches its duration.
        const double passes = std::floor(static_cast<double>(to) / duration) -
                              std::floor(static_cast<double>(start) / duration);
        int completes = 0;
        if (!(passes <= Animation::kMaxReplayedPasses)) completes = 1;
        else if (passes > 0) completes = static_cast<int>(passes);
        for (int i = 0; i < completes; ++i) queue(Notice::Complete, shared);
    } else if ((from < duration || (from < 0 && duration == 0)) && to >= duration) {
        queue(Notice::Complete, shared);
    }
    entry.trackLast_ = to;
    entry.trackTime_ = to;
}

void AnimationState::update(float dt) {
    const float scaled = dt * timeScale;
    for (size_t track = 0; track < tracks_.size(); ++track) {
        // A copy, not a reference, so the entry outlives its replacement in makeCurrent().
        std::shared_ptr<TrackEntry> current = tracks_[track];
        if (!current) continue;
        float delta = scaled * current->timeScale;
        if (current->delay > 0) {
            current->delay -= delta;
            if (current->delay > 0) continue;
            // Time beyond the delay is played in the same step: a delay of 0.3 and a step of 0.5
            // leave 0.2.
            delta = -current->delay;
            current->delay = 0;
        }
        // Hand over to queued entries that become due within this step, one after another,
        // so a single long step ends where many short ones would.
        while (current->next_ && current->trackTime_ + delta >= current->next_->delay) {
            std::shared_ptr<TrackEntry> next = current->next_;
            const float used = std::max(0.0f, next->delay - current->trackTime_);
            advance(*current, current, used);
            // The two entries may run at different speeds, so the rest goes through seconds: at
            // speed 2, a step of 1 with 0.4 used leaves 0.3 seconds, which is 0.15 for a next
            // entry at speed 0.5.
            const float leftoverSeconds = current->timeScale > 0 ? (delta - used) / current->timeScale : 0;
            current->next_.reset();
            // The delay has been served on the previous entry's clock; left in place, it would
            // hold the entry back a second time once current.
            next->delay = 0;
            makeCurrent(static_cast<int>(track), next);
            current = next;
            delta = leftoverSeconds * current->timeScale;
        }
        advance(*current, current, delta);
        if (auto& from = current->mixingFrom_) {
            current->mixTime_ += scaled;
            // Only the clock moves, not through advance(), so an entry that is fading out keeps
            // animating but fires no more events or completions.
            from->trackTime_ += scaled * from->timeScale;
            if (current->mixTime_ >= current->mixDuration) from.reset();
        } else {
            current->mixTime_ += scaled;
        }
        // A finished fade-out frees its track, so anyPlays() can become false. A queued entry
        // keeps the empty one in place until its turn.
        if (current->isEmptyAnimation() && !current->mixingFrom_ && !current->next_ &&
            tracks_[track] == current) {
            queue(Notice::End, current);
            tracks_[track].reset();
        }
    }
    drain();
}

bool AnimationState::anyPlays() const {
    return std::any_of(tracks_.begin(), tracks_.end(), [](const auto& e) { return e && e->delay <= 0; });
}

// Visits tracks from low to high, and within a track the outgoing entry before the incoming one;
// each step blends over the previous result, so this order matters.
template <class Step>
void AnimationState::forEachStep(Step&& step) const {
    for (size_t track = 0; track < tracks_.size(); ++track) {
        const TrackEntry* current = tracks_[track].get();
        if (!current || current->delay > 0) continue;
        float mix = 1;
        if (const TrackEntry* from = current->mixingFrom_.get()) {
            mix = current->mixDuration > 0 ? std::min(1.0f, current->mixTime_ / current->mixDuration) : 1;
            // The body track has nothing under it to fade to, so it blends old into new;
            // overlays fade the old pose out towards what lies beneath.
            const float fromAlpha = (track == 0 && !current->isEmptyAnimation()) ? 1 : 1 - mix;
            // With 0.1 of a 0.4 fade done, mix is 0.25. Track 0 applies the old pose at full
            // weight and the new one at 0.25 over it; a higher track applies the old at 0.75, then
            // the new at 0.25.
            step(from->animation_, from->animationTime(), fromAlpha * from->alpha);
        }
        step(current->animation_, current->animationTime(), mix * current->alpha);
    }
}

bool AnimationState::apply(Skeleton& skeleton) const {
    if (!anyPlays()) return false;
    // Blending starts from the current pose, so without this reset the last frame's bones would
    // leak into partly weighted steps. Slots are not reset here.
    skeleton.setBonesToSetupPose();
    forEachStep([&](const std::shared_ptr<const Animation>& a, float time, float alpha) { a->apply(skeleton, time, alpha); });
    return true;
}

// Lists the steps instead of applying them, so bones can be posed later from the list alone. When
// nothing plays it returns false and leaves the list untouched.
bool AnimationState::boneSteps(std::vector<BoneStep>& out) const {
    if (!anyPlays()) return false;
    // Assigned in place, so a figure's list stops allocating once it has held its most.
    std::size_t n = 0;
    forEachStep([&](const std::shared_ptr<const Animation>& a, float time, float alpha) {
        if (n < out.size()) {
            // The same animation as the last pose keeps its reference: no count to change.
            BoneStep& step = out[n];
            if (step.animation != a) step.animation = a;
            step.time = time;
            step.alpha = alpha;
        } else {
            out.push_back({a, time, alpha});
        }
        ++n;
    });
    out.resize(n);
    return true;
}

// The slot half of apply(), using the same times and weights that boneSteps() reports.
void AnimationState::applySlots(Skeleton& skeleton) const {
    if (!anyPlays()) return;
    forEachStep([&](const std::shared_ptr<const Animation>& a, float time, float alpha) { a->applySlots(skeleton, time, alpha); });
}

void AnimationState::queue(Notice notice, std::shared_ptr<TrackEntry> entry, const AnimationEvent* event) {
    pending_.push_back({notice, std::move(entry), event});
}

void AnimationState::drain() {
    // A listener that changes a track gets here again; the outer loop delivers the new notices, so
    // calls stay in order and do not nest.
    if (draining_) return;
    draining_ = true;
    // Listeners may start animations; their notices join the end of the list.
    for (size_t i = 0; i < pending_.size(); ++i) {
        // Copied because a listener can grow the list and move its elements; the copy also keeps
        // the entry alive during the calls.
        Pending item = pending_[i];
        TrackEntry& entry = *item.entry;
        switch (item.notice) {
            case Notice::Start:
                // For each notice the entry's own listener runs before the one for the whole
                // state.
                if (entry.onStart) entry.onStart(entry);
                if (onStart) onStart(entry);
                break;
            case Notice::End:
                if (entry.onEnd) entry.onEnd(entry);
                if (onEnd) onEnd(entry);
                break;
            case Notice::Complete:
                if (entry.onComplete) entry.onComplete(entry);
                if (onComplete) onComplete(entry);
                break;
            case Notice::Event:
                if (entry.onEvent) entry.onEvent(entry, *item.event);
                if (onEvent) onEvent(entry, *item.event);
                break;
        }
    }
    pending_.clear();
    draining_ = false;
}

}  // namespace platform
