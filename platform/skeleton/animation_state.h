#pragma once
// Plays animations on numbered tracks over one skeleton: track 0 the body, higher tracks
// laid over it (block arms, hit reactions). Entries can be queued with a delay, are mixed
// over a duration set per pair of animations, and run at a per-entry and a global time
// scale. Nothing advances by itself: the owner calls update(dt) (the online loop passes
// its own dt, the offline frame its rendered dt) and then apply(skeleton).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/skeleton/fwd.h"
#include "platform/skeleton/skeleton_data.h"

namespace platform {

class AnimationStateData {
public:
    explicit AnimationStateData(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}
    const std::shared_ptr<const SkeletonData>& skeletonData() const { return data_; }

    // Mix duration used between two animations when no pair is set (0 = cut).
    float defaultMix = 0;
    void setMix(const std::string& from, const std::string& to, float duration);
    float getMix(const std::string& from, const std::string& to) const;

private:
    // Looked up by views of the two names, so a mix query copies no string.
    struct MixOrder {
        using is_transparent = void;
        using Names = std::pair<std::string_view, std::string_view>;
        static Names view(const std::pair<std::string, std::string>& k) { return {k.first, k.second}; }
        static Names view(const Names& k) { return k; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const { return view(a) < view(b); }
    };
    std::shared_ptr<const SkeletonData> data_;
    std::map<std::pair<std::string, std::string>, float, MixOrder> mixes_;
};

using TrackCallback = std::function<void(TrackEntry&)>;
using TrackEventCallback = std::function<void(TrackEntry&, const AnimationEvent&)>;

class TrackEntry {
public:
    const Animation& animation() const { return *animation_; }
    const std::string& name() const { return animation_->name; }
    bool isEmptyAnimation() const;
    int trackIndex() const { return trackIndex_; }

    bool loop = false;
    float timeScale = 1;
    float alpha = 1;
    float mixDuration = 0;
    // Seconds of this entry's track time before it starts (queued entries: track time of
    // the entry before it at which it takes over).
    float delay = 0;

    // Seconds played since start (not wrapped).
    float trackTime() const { return trackTime_; }
    // Jumps to `time` without firing the events passed over.
    void setTrackTime(float time);
    // Animation time: wrapped for loops, held at the end otherwise.
    float animationTime() const;
    float duration() const { return animation_->duration; }
    bool isComplete() const { return trackTime_ >= animation_->duration; }
    float mixTime() const { return mixTime_; }
    const TrackEntry* mixingFrom() const { return mixingFrom_.get(); }
    const TrackEntry* next() const { return next_.get(); }

    TrackCallback onStart, onEnd, onComplete;
    TrackEventCallback onEvent;

private:
    friend class AnimationState;
    std::shared_ptr<const Animation> animation_;
    int trackIndex_ = 0;
    float trackTime_ = 0;
    float trackLast_ = -1;  // < 0 until first advanced: events at time 0 fire
    float mixTime_ = 0;
    std::shared_ptr<TrackEntry> mixingFrom_;
    std::shared_ptr<TrackEntry> next_;
};

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const AnimationStateData> data);

    // Replaces what the track plays (queued entries are dropped), mixing from the old
    // entry. Unknown animation name: returns null and leaves the track alone.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* setAnimation(int track, std::shared_ptr<const Animation> animation, bool loop);
    // Queues after the last entry of the track. delay <= 0: starts when the entry before
    // it completes (its current pass for a loop) minus the mix duration, plus delay.
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay);
    TrackEntry* addAnimation(int track, std::shared_ptr<const Animation> animation, bool loop, float delay);
    // Mixes the track out to nothing over mixDuration; the track clears when done.
    TrackEntry* setEmptyAnimation(int track, float mixDuration);
    TrackEntry* addEmptyAnimation(int track, float mixDuration, float delay);
    void clearTrack(int track);
    void clearTracks();

    TrackEntry* getCurrent(int track);
    const TrackEntry* getCurrent(int track) const;
    int trackCount() const { return static_cast<int>(tracks_.size()); }

    // Advances every track by dt seconds of the owner's clock times timeScale.
    void update(float dt);
    // Poses the skeleton from the tracks; false when no track plays anything.
    bool apply(Skeleton& skeleton) const;

    // apply() in two halves, for a figure whose bones are posed only when someone looks:
    // the animations, times and weights that pose the bones from the set-up pose (false,
    // and `out` untouched, when no track plays anything), and the slots' half at once.
    struct BoneStep {
        std::shared_ptr<const Animation> animation;
        float time;
        float alpha;
    };
    bool boneSteps(std::vector<BoneStep>& out) const;
    void applySlots(Skeleton& skeleton) const;

    float timeScale = 1;
    const AnimationStateData& data() const { return *data_; }

    // Called for every entry, after the entry's own callback.
    TrackCallback onStart, onEnd, onComplete;
    TrackEventCallback onEvent;

private:
    bool anyPlays() const;
    // Calls step(animation, time, alpha) in the order apply() blends them.
    template <class Step>
    void forEachStep(Step&& step) const;

    enum class Notice { Start, End, Complete, Event };
    struct Pending {
        Notice notice;
        std::shared_ptr<TrackEntry> entry;
        const AnimationEvent* event = nullptr;
    };

    std::shared_ptr<TrackEntry> newEntry(int track, std::shared_ptr<const Animation> animation, bool loop,
                                         const TrackEntry* from);
    void makeCurrent(int track, std::shared_ptr<TrackEntry> entry);
    TrackEntry* addEntry(int track, std::shared_ptr<TrackEntry> entry, float delay);
    void advance(TrackEntry& entry, const std::shared_ptr<TrackEntry>& shared, float delta);
    void queue(Notice notice, std::shared_ptr<TrackEntry> entry, const AnimationEvent* event = nullptr);
    void drain();
    std::shared_ptr<TrackEntry>& slot(int track);

    std::shared_ptr<const AnimationStateData> data_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
    std::vector<Pending> pending_;
    bool draining_ = false;
    std::vector<const AnimationEvent*> scratch_;
};

}  // namespace platform
