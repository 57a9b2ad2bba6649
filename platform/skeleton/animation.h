#pragma once
// One named animation: timelines that key bones, slots and the draw order, plus events.
// Rotation and translation keys are offsets from the set-up pose; scale keys multiply it.
#include <functional>
#include <string>
#include <vector>

#include "platform/skeleton/attachment.h"
#include "platform/skeleton/curve.h"
#include "platform/skeleton/fwd.h"

namespace platform {

struct FloatKey {
    float time = 0;
    float value = 0;
    Curve curve;  // towards the next key
};

struct Vec2Key {
    float time = 0;
    float x = 0, y = 0;
    Curve curve;
};

struct ColorKey {
    float time = 0;
    Color color;
    Curve curve;
};

struct AttachmentKey {
    float time = 0;
    std::string name;  // empty = nothing shown
};

struct DrawOrderKey {
    float time = 0;
    std::vector<int> order;  // slot indices, back to front; empty = set-up order
};

struct AnimationEvent {
    float time = 0;
    int event = 0;  // index into SkeletonData::events
    std::string name;
    std::string stringValue;
    float floatValue = 0;
    int intValue = 0;
};

struct RotateTimeline { int bone = 0; std::vector<FloatKey> keys; };
struct TranslateTimeline { int bone = 0; std::vector<Vec2Key> keys; };
struct ScaleTimeline { int bone = 0; std::vector<Vec2Key> keys; };
struct SlotAttachmentTimeline { int slot = 0; std::vector<AttachmentKey> keys; };
struct SlotColorTimeline { int slot = 0; std::vector<ColorKey> keys; };

class Animation {
public:
    std::string name;
    float duration = 0;
    std::vector<RotateTimeline> rotates;
    std::vector<TranslateTimeline> translates;
    std::vector<ScaleTimeline> scales;
    std::vector<SlotAttachmentTimeline> attachments;
    std::vector<SlotColorTimeline> colors;
    std::vector<DrawOrderKey> drawOrder;
    std::vector<AnimationEvent> events;  // sorted by time

    // Poses the skeleton at `time` (already wrapped into the animation), blended over the
    // current pose by alpha in [0, 1]. Attachments and draw order switch when alpha >= 0.5.
    void apply(Skeleton& skeleton, float time, float alpha) const;
    // The two independent halves of apply(): the bones' local transforms, and the slots'
    // colours, attachments and draw order. Bones may be posed later than slots.
    void applyBones(Skeleton& skeleton, float time, float alpha) const;
    void applySlots(Skeleton& skeleton, float time, float alpha) const;

    // A step that wraps a loop more often than this fires one pass of events (and one
    // completion) instead of replaying each pass: replaying would cost time and memory in
    // proportion to step / duration, which a near-zero duration makes unbounded.
    static constexpr double kMaxReplayedPasses = 16;

    // Appends the events whose time lies in (lastTime, time]; lastTime < 0 includes 0.
    // With `loop` the span may wrap past the end; each pass fires its events, up to
    // kMaxReplayedPasses passes.
    void collectEvents(float lastTime, float time, bool loop,
                       std::vector<const AnimationEvent*>& out) const;

    // A new animation with only the bone timelines of the bones the filter accepts
    // (for example the arms of a run, laid over another body animation).
    Animation subset(std::string newName, const std::function<bool(int bone)>& keepBone) const;
};

}  // namespace platform
