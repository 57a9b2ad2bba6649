/*
 * Samples timelines at a given time and blends the result into a skeleton's current pose. Each
 * sampler finds the key at or before the time with keyAt, gets the eased progress from
 * segmentProgress, and holds that key's value when the progress is negative. Bones and slots are
 * written separately, so either half can run alone. Events do not depend on the pose:
 * collectEvents works from the span between two track times. The animation itself is not changed
 * by any of this.
 */
#include "platform/skeleton/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/skeleton/skeleton.h"

namespace platform {
namespace {

// Index of the last key at or before `time` (0 when time is before the first key).
template <class Key>
size_t keyAt(const std::vector<Key>& keys, float time) {
    // The keys must be sorted by time. upper_bound finds the first key later than the time, so of
    // several keys at one time the last wins: for keys at 0, 1, 1, 2 and time 1 it stops at index
    // 3 and the result is 2.
    const auto it = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const Key& key) { return t < key.time; });
    return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

// Eased progress from keys[i] towards keys[i + 1]; -1 when there is no next key.
template <class Key>
float segmentProgress(const std::vector<Key>& keys, size_t i, float time) {
    // Before the first key keyAt also gives 0, so the time test is needed to hold that key's value
    // instead of running the curve backwards.
    if (i + 1 >= keys.size() || time < keys[i].time) return -1;
    const float span = keys[i + 1].time - keys[i].time;
    const float t = span <= 0 ? 1 : (time - keys[i].time) / span;
    return keys[i].curve.apply(t);
}

float lerp(float from, float to, float t) { return from + (to - from) * t; }

// Blends angles the short way round.
float lerpAngle(float from, float to, float t) {
    // From 350 to 10 the difference is -340, which becomes 20, so half way gives 360. The result
    // is not wrapped back into one turn.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    return from + delta * t;
}

// The samplers read keys[i] unconditionally, so callers must skip timelines without keys.
float sampleFloat(const std::vector<FloatKey>& keys, float time) {
    const size_t i = keyAt(keys, time);
    const float p = segmentProgress(keys, i, time);
    return p < 0 ? keys[i].value : lerp(keys[i].value, keys[i + 1].value, p);
}

Vec2 sampleVec2(const std::vector<Vec2Key>& keys, float time) {
    const size_t i = keyAt(keys, time);
    const float p = segmentProgress(keys, i, time);
    if (p < 0) return {keys[i].x, keys[i].y};
    return {lerp(keys[i].x, keys[i + 1].x, p), lerp(keys[i].y, keys[i + 1].y, p)};
}

Color sampleColor(const std::vector<ColorKey>& keys, float time) {
    const size_t i = keyAt(keys, time);
    const float p = segmentProgress(keys, i, time);
    if (p < 0) return keys[i].color;
    const Color& a = keys[i].color;
    const Color& b = keys[i + 1].color;
    return {lerp(a.r, b.r, p), lerp(a.g, b.g, p), lerp(a.b, b.b, p), lerp(a.a, b.a, p)};
}

}  // namespace

void Animation::apply(Skeleton& skeleton, float time, float alpha) const {
    applyBones(skeleton, time, alpha);
    applySlots(skeleton, time, alpha);
}

void Animation::applyBones(Skeleton& skeleton, float time, float alpha) const {
    if (alpha <= 0) return;
    auto& bones = skeleton.bones();
    for (const RotateTimeline& line : rotates) {
        if (line.keys.empty()) continue;
        Bone& bone = bones[line.bone];
        // Targets start from the set-up pose in bone.data, not from the current bone; otherwise
        // the offset would pile up with every call. Only the blend by alpha starts at the current
        // value.
        const float target = bone.data->rotation + sampleFloat(line.keys, time);
        bone.rotation = lerpAngle(bone.rotation, target, alpha);
    }
    for (const TranslateTimeline& line : translates) {
        if (line.keys.empty()) continue;
        Bone& bone = bones[line.bone];
        const Vec2 offset = sampleVec2(line.keys, time);
        bone.x = lerp(bone.x, bone.data->x + offset.x, alpha);
        bone.y = lerp(bone.y, bone.data->y + offset.y, alpha);
    }
    for (const ScaleTimeline& line : scales) {
        if (line.keys.empty()) continue;
        Bone& bone = bones[line.bone];
        const Vec2 factor = sampleVec2(line.keys, time);
        // With a set-up scale of 2 and a key of 1.5 the target is 3; at alpha 0.5 a bone now at 2
        // ends at 2.5.
        bone.scaleX = lerp(bone.scaleX, bone.data->scaleX * factor.x, alpha);
        bone.scaleY = lerp(bone.scaleY, bone.data->scaleY * factor.y, alpha);
    }
}

void Animation::applySlots(Skeleton& skeleton, float time, float alpha) const {
    if (alpha <= 0) return;
    auto& slots = skeleton.slots();
    for (const SlotColorTimeline& line : colors) {
        if (line.keys.empty()) continue;
        Slot& slot = slots[line.slot];
        const Color target = sampleColor(line.keys, time);
        slot.color = {lerp(slot.color.r, target.r, alpha), lerp(slot.color.g, target.g, alpha),
                      lerp(slot.color.b, target.b, alpha), lerp(slot.color.a, target.a, alpha)};
    }
    // Names and orders have no in-between values, so a weak layer leaves them as they are,
    // although its colours above have already been blended.
    if (alpha < 0.5f) return;
    for (const SlotAttachmentTimeline& line : attachments) {
        // Before its first key an attachment timeline changes nothing, unlike a colour timeline,
        // which already applies its first key's value.
        if (line.keys.empty() || time < line.keys[0].time) continue;
        const std::string& name = line.keys[keyAt(line.keys, time)].name;
        slots[line.slot].attachment =
            name.empty() ? nullptr : skeleton.getAttachment(line.slot, name);
    }
    if (!drawOrder.empty() && time >= drawOrder[0].time) {
        const DrawOrderKey& key = drawOrder[keyAt(drawOrder, time)];
        auto& order = skeleton.drawOrder();
        // The set-up order is each slot at its own index.
        if (key.order.empty()) {
            for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
        } else {
            order = key.order;
        }
    }
}

void Animation::collectEvents(float lastTime, float time, bool loop,
                              std::vector<const AnimationEvent*>& out) const {
    if (events.empty() || time < lastTime) return;
    // The start is left out by default because the previous step, which ended there, has already
    // fired events at that time.
    auto inSpan = [&](float from, float to, bool includeFrom) {
        for (const AnimationEvent& e : events) {
            if ((includeFrom ? e.time >= from : e.time > from) && e.time <= to) out.push_back(&e);
        }
    };
    // Without wrapping, the span is cut at the duration: with duration 2, a step from 1.5 to 2.5
    // fires (1.5, 2], and later steps fire nothing.
    if (!loop || duration <= 0) {
        const float end = std::min(time, duration);
        if (lastTime < 0)
            inSpan(0, end, true);
        else if (lastTime < duration)
            inSpan(lastTime, end, false);
        return;
    }
    // Walk the span one pass at a time so a long step still fires each pass's events once.
    // Pass starts are counted, never summed: a sum of tiny durations stops growing long
    // before it reaches `time`.
    const float from = lastTime < 0 ? 0 : lastTime;
    // With duration 1, a step from 0.8 to 2.3 has firstPass 0 and passes 2: it fires (0.8, 1],
    // then a whole pass, then 0 up to 0.3.
    const double firstPass = std::floor(static_cast<double>(from) / duration);
    const double passes = std::floor(static_cast<double>(time) / duration) - firstPass;
    if (passes < 0) return;
    // Written as a negated comparison so that a NaN count also lands here and never reaches the
    // cast to int.
    if (!(passes <= kMaxReplayedPasses)) {
        // Too many passes to replay (a near-zero duration, or a very long step): one pass.
        for (const AnimationEvent& e : events) out.push_back(&e);
        return;
    }
    for (int pass = 0; pass <= static_cast<int>(passes); ++pass) {
        const float loopStart = static_cast<float>((firstPass + pass) * duration);
        // Rounding to float can put a pass start just beyond the time.
        if (loopStart > time) break;
        if (pass > 0) {
            // An event exactly at the end belongs to the pass it ends; the next starts after 0.
            for (const AnimationEvent& e : events)
                if (e.time == 0) out.push_back(&e);
        }
        const float localFrom = pass == 0 ? from - loopStart : 0;
        const float localTo = std::min(time - loopStart, duration);
        if (localTo >= localFrom) inSpan(localFrom, localTo, pass == 0 && lastTime < 0);
    }
}

// Events, slot timelines and draw order stay empty in the copy, so layering it over another
// animation fires no event twice and switches no attachment.
Animation Animation::subset(std::string newName, const std::function<bool(int bone)>& keepBone) const {
    Animation result;
    result.name = std::move(newName);
    result.duration = duration;
    for (const auto& line : rotates)
        if (keepBone(line.bone)) result.rotates.push_back(line);
    for (const auto& line : translates)
        if (keepBone(line.bone)) result.translates.push_back(line);
    for (const auto& line : scales)
        if (keepBone(line.bone)) result.scales.push_back(line);
    return result;
}

}  // namespace platform
