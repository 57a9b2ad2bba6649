/*
 * Runs tweens as entries in one list that advance() walks once a frame, called through the world's
 * frame hook. Each entry waits out its delay, then turns elapsed time into a fraction, eases it
 * and writes the result to its object or passes it to a function. While advance() runs, the list
 * must keep its size: new tweens go to added_, and cancelling only marks entries. Completion
 * callbacks are collected during the walk and run after it, then added_ is merged in.
 * catmullRomPoint() stands apart and works on a plain list of points.
 */
#include "platform/tween/tweens.h"

#include <algorithm>
#include <cmath>

#include <tweeny/tweeny.h>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace platform {

// Each curve runs from 0 to 1, so the result is a share of the way that applyValue() scales to the
// real range. At t = 0.5 InQuad gives 0.25 and OutQuad 0.75. A value outside the enum falls
// through to plain t.
float applyEase(Ease ease, float t) {
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear: return E::linear.run(t, 0.0f, 1.0f);
        case Ease::InQuad: return E::quadraticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuad: return E::quadraticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuad: return E::quadraticInOut.run(t, 0.0f, 1.0f);
        case Ease::InCubic: return E::cubicIn.run(t, 0.0f, 1.0f);
        case Ease::OutCubic: return E::cubicOut.run(t, 0.0f, 1.0f);
        case Ease::InOutCubic: return E::cubicInOut.run(t, 0.0f, 1.0f);
        case Ease::InQuart: return E::quarticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuart: return E::quarticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuart: return E::quarticInOut.run(t, 0.0f, 1.0f);
        case Ease::InSine: return E::sinusoidalIn.run(t, 0.0f, 1.0f);
        case Ease::OutSine: return E::sinusoidalOut.run(t, 0.0f, 1.0f);
        case Ease::InOutSine: return E::sinusoidalInOut.run(t, 0.0f, 1.0f);
        case Ease::InExpo: return E::exponentialIn.run(t, 0.0f, 1.0f);
        case Ease::OutExpo: return E::exponentialOut.run(t, 0.0f, 1.0f);
        case Ease::InOutExpo: return E::exponentialInOut.run(t, 0.0f, 1.0f);
        case Ease::InCirc: return E::circularIn.run(t, 0.0f, 1.0f);
        case Ease::OutCirc: return E::circularOut.run(t, 0.0f, 1.0f);
        case Ease::InOutCirc: return E::circularInOut.run(t, 0.0f, 1.0f);
        case Ease::InBack: return E::backIn.run(t, 0.0f, 1.0f);
        case Ease::OutBack: return E::backOut.run(t, 0.0f, 1.0f);
        case Ease::InOutBack: return E::backInOut.run(t, 0.0f, 1.0f);
        case Ease::InBounce: return E::bounceIn.run(t, 0.0f, 1.0f);
        case Ease::OutBounce: return E::bounceOut.run(t, 0.0f, 1.0f);
        case Ease::InOutBounce: return E::bounceInOut.run(t, 0.0f, 1.0f);
        case Ease::InElastic: return E::elasticIn.run(t, 0.0f, 1.0f);
        case Ease::OutElastic: return E::elasticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutElastic: return E::elasticInOut.run(t, 0.0f, 1.0f);
    }
    return t;
}

// A default-constructed handle has no owner and reads as inactive. The owner is a plain pointer,
// so a handle may be used only while its Tweens lives.
bool TweenHandle::active() const { return owner_ && owner_->isActive(id_); }

void TweenHandle::cancel() {
    if (owner_) owner_->cancel(id_);
}

Tweens::Tweens(engine::World& world) : world_(world) { world_.addFrameHooks(this); }

// Uses the world, which must therefore outlive this object.
Tweens::~Tweens() { world_.removeFrameHooks(this); }

void Tweens::beginFrame(engine::World& world) {
    advance(world.time().deltaTime(), world.time().unscaledDeltaTime());
}

// The reading twin of setTransformValue(): both must use the same space for a kind, world for Move
// and local for Scale and Rotate, or a tween would jump when it starts.
engine::Vec3 Tweens::currentValue(Kind kind, engine::Object& object) {
    engine::Transform& t = object.transform();
    switch (kind) {
        case Kind::Move: return t.position();
        case Kind::Scale: return t.localScale();
        case Kind::Rotate: return t.localEulerAngles();
        case Kind::Value: break;
    }
    return {};
}

namespace {

// The target angle moved by whole turns to lie within 180 degrees of `from`.
float nearAngle(float from, float to) {
    // Example: from 350 to 10 gives -340, which becomes 20, so the result is 370 and the turn
    // covers 20 degrees, not 340. A difference of exactly 180 either way is left alone.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return from + delta;
}

}  // namespace

// `fraction` is the place on the curve before easing. The eased value may pass 1 or drop below 0,
// which carries the result beyond `to` or `from`.
void Tweens::applyValue(Entry& entry, float fraction) {
    float eased = applyEase(entry.options.ease, fraction);
    if (entry.kind == Kind::Value) {
        float value = entry.from.x + (entry.to.x - entry.from.x) * eased;
        if (entry.apply) entry.apply(value);
        return;
    }
    engine::Object* object = entry.target.get();
    if (!object) return;
    setTransformValue(entry.kind, object->transform(), entry.from + (entry.to - entry.from) * eased);
}

void Tweens::setTransformValue(Kind kind, engine::Transform& t, engine::Vec3 value) {
    switch (kind) {
        case Kind::Move: t.setPosition(value); break;
        case Kind::Scale: t.setLocalScale(value); break;
        case Kind::Rotate: t.setLocalEulerAngles(value); break;
        case Kind::Value: break;
    }
}

// Negative durations and delays count as 0. While advance() runs, the entry goes to added_, since
// growing entries_ could move the element that advance() holds by reference.
TweenHandle Tweens::add(Entry entry) {
    entry.id = nextId_++;
    entry.options.duration = std::max(0.0f, entry.options.duration);
    entry.options.delay = std::max(0.0f, entry.options.delay);
    // Copied out because the entry is moved away on the next line.
    std::uint64_t id = entry.id;
    (advancing_ ? added_ : entries_).push_back(std::move(entry));
    return TweenHandle(this, id);
}

// The "to" forms start from wherever the object stands when the tween begins.
TweenHandle Tweens::startTo(Kind kind, engine::Object& object, engine::Vec3 to, TweenOptions options) {
    Entry e;
    e.kind = kind;
    e.target = &object;
    // Tells a tween whose object has been destroyed from a value tween, which never had one; the
    // target reads as null in both.
    e.hasTarget = true;
    e.to = to;
    // `from` stays unset until the delay is over; advance() fills it in then, so movement during
    // the delay is taken into account.
    e.captureFromAtStart = true;
    e.options = std::move(options);
    return add(std::move(e));
}

// The "from" forms jump to `from` now and return to where the object stood.
TweenHandle Tweens::startFrom(Kind kind, engine::Object& object, engine::Vec3 from, engine::Vec3 to,
                              TweenOptions options) {
    Entry e;
    e.kind = kind;
    e.target = &object;
    e.hasTarget = true;
    e.from = from;
    e.to = to;
    e.options = std::move(options);
    // Applied right here and not at the first advance, so the object already stands at `from`
    // during the delay.
    setTransformValue(kind, object.transform(), from);
    return add(std::move(e));
}

TweenHandle Tweens::moveTo(engine::Object& object, engine::Vec3 position, TweenOptions options) {
    return startTo(Kind::Move, object, position, std::move(options));
}

TweenHandle Tweens::moveFrom(engine::Object& object, engine::Vec3 position, TweenOptions options) {
    // The present position is read as an argument, before startFrom() moves the object.
    return startFrom(Kind::Move, object, position, object.transform().position(), std::move(options));
}

TweenHandle Tweens::scaleTo(engine::Object& object, engine::Vec3 scale, TweenOptions options) {
    return startTo(Kind::Scale, object, scale, std::move(options));
}

TweenHandle Tweens::scaleFrom(engine::Object& object, engine::Vec3 scale, TweenOptions options) {
    return startFrom(Kind::Scale, object, scale, object.transform().localScale(), std::move(options));
}

TweenHandle Tweens::rotateTo(engine::Object& object, engine::Vec3 degrees, TweenOptions options) {
    return startTo(Kind::Rotate, object, degrees, std::move(options));
}

// The way back is fixed here, because both ends are known. Example: an object at 10 turned from
// 350 gets 370 as its end, the same orientation as 10 but only 20 degrees away.
TweenHandle Tweens::rotateFrom(engine::Object& object, engine::Vec3 degrees, TweenOptions options) {
    engine::Vec3 current = object.transform().localEulerAngles();
    engine::Vec3 back = {nearAngle(degrees.x, current.x), nearAngle(degrees.y, current.y),
                         nearAngle(degrees.z, current.z)};
    return startFrom(Kind::Rotate, object, degrees, back, std::move(options));
}

// The number travels in the x component. hasTarget stays false, so cancelAll() never touches such
// a tween; it ends by completing or through its handle.
TweenHandle Tweens::value(float from, float to, std::function<void(float)> apply, TweenOptions options) {
    Entry e;
    e.kind = Kind::Value;
    e.from = {from, 0, 0};
    e.to = {to, 0, 0};
    e.apply = std::move(apply);
    e.options = std::move(options);
    return add(std::move(e));
}

// A tween still in its delay counts as active. Ids count up from 1 and are not handed out again,
// so a handle to a finished tween cannot match a later one.
bool Tweens::isActive(std::uint64_t id) const {
    for (const auto* list : {&entries_, &added_})
        for (const Entry& e : *list)
            if (e.id == id) return !e.cancelled && (!e.hasTarget || e.target);
    return false;
}

void Tweens::cancel(std::uint64_t id) {
    for (auto* list : {&entries_, &added_})
        for (Entry& e : *list)
            if (e.id == id) e.cancelled = true;
    // During advance() the mark is enough, and the sweeps there remove the entry. Outside it
    // added_ is empty, so only entries_ needs sweeping.
    if (!advancing_)
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.cancelled; }),
                       entries_.end());
}

// Matches by object identity. The object stays where the tweens had brought it.
void Tweens::cancelAll(engine::Object& object) {
    for (auto* list : {&entries_, &added_})
        for (Entry& e : *list)
            if (e.hasTarget && e.target.get() == &object) e.cancelled = true;
    if (!advancing_)
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.cancelled; }),
                       entries_.end());
}

std::size_t Tweens::activeCount() const {
    std::size_t n = 0;
    for (const auto* list : {&entries_, &added_})
        for (const Entry& e : *list)
            if (!e.cancelled && (!e.hasTarget || e.target)) ++n;
    return n;
}

void Tweens::advance(float seconds, float unscaledSeconds) {
    // Stays set through the completion callbacks too, so tweens they start land in added_ and take
    // their first step in the next advance.
    advancing_ = true;
    std::vector<std::function<void()>> completions;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.cancelled) continue;
        if (e.hasTarget && !e.target) {
            e.cancelled = true;  // its object is gone
            continue;
        }
        float dt = e.options.ignoreTimeScale ? unscaledSeconds : seconds;
        if (!e.started) {
            // Example: with a delay of 0.5 and 0.48 waited, a frame of 0.03 brings 0.51, and the
            // remaining 0.01 counts towards the tween. Without a delay the whole frame counts.
            e.waited += dt;
            if (e.waited < e.options.delay) continue;
            dt = e.waited - e.options.delay;  // the part of this frame after the delay
            e.started = true;
            if (e.captureFromAtStart && e.hasTarget) {
                e.from = currentValue(e.kind, *e.target);
                // The short way round can be chosen only now that the starting angles are known.
                if (e.kind == Kind::Rotate)
                    e.to = {nearAngle(e.from.x, e.to.x), nearAngle(e.from.y, e.to.y), nearAngle(e.from.z, e.to.z)};
            }
        }
        e.elapsed += dt;
        float duration = e.options.duration;
        // A duration of 0 counts as finished at once, which also keeps the division below from
        // seeing zero.
        bool finishedPass = duration <= 0.0f || e.elapsed >= duration;
        if (!finishedPass) {
            float fraction = e.elapsed / duration;
            applyValue(e, e.reversed ? 1.0f - fraction : fraction);
            continue;
        }
        // End of a pass.
        ++e.passes;
        // A negative count repeats for ever. With loops = 3 the passes numbered 1 and 2 go on and
        // the third completes; 0 and 1 both give a single pass.
        bool endless = e.options.loop != LoopType::None && e.options.loops < 0;
        bool morePasses = e.options.loop != LoopType::None && (endless || e.passes < e.options.loops);
        if (!morePasses) {
            // Lands on the end of the pass, not on wherever the frame overshot to. A reversed pass
            // ends at `from`, as in a back-and-forth tween with two passes.
            applyValue(e, e.reversed ? 0.0f : 1.0f);
            e.cancelled = true;
            // Copied, because the entry is erased before the callbacks run.
            if (e.options.onComplete) completions.push_back(e.options.onComplete);
            continue;
        }
        // Carries the overshoot into the next pass so that loops keep time. With a duration of 1
        // and 1.2 elapsed, 0.2 is carried: Restart continues at fraction 0.2, while PingPong, now
        // reversed, continues at 0.8.
        float over = duration > 0.0f ? std::fmod(e.elapsed - duration, duration) : 0.0f;
        e.elapsed = over;
        if (e.options.loop == LoopType::PingPong) e.reversed = !e.reversed;
        float fraction = duration > 0.0f ? e.elapsed / duration : 0.0f;
        applyValue(e, e.reversed ? 1.0f - fraction : fraction);
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.cancelled; }),
                   entries_.end());
    // Callbacks run after the pass, so they may start, cancel or wait on tweens freely.
    for (auto& callback : completions) {
        // A std::exception from one callback is logged, and the remaining callbacks still run.
        try {
            callback();
        } catch (const std::exception& ex) {
            engine::logger("tween")->error("tween completion failed: {}", ex.what());
        }
    }
    advancing_ = false;
    for (Entry& e : added_) entries_.push_back(std::move(e));
    added_.clear();
    // A second sweep, for tweens cancelled by the callbacks, including ones they had just started.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.cancelled; }),
                   entries_.end());
}

engine::Vec3 catmullRomPoint(const std::vector<engine::Vec3>& path, float t) {
    // An empty path gives the zero vector and a single point gives itself; from here on there are
    // at least two points.
    if (path.empty()) return {};
    if (path.size() == 1) return path.front();
    // Control points: the path with one extra point at each end, mirrored from the
    // neighbour (or wrapped around for a closed path).
    std::vector<engine::Vec3> p;
    p.reserve(path.size() + 2);
    // A closed path repeats its first point at the end, so the neighbours across the seam are the
    // second-last and the second point: A B C A becomes C A B C A B. An open path from 0 to 10
    // gets -10 and 20 as its extra ends.
    bool closed = path.size() > 2 && path.front() == path.back();
    p.push_back(closed ? path[path.size() - 2] : path[0] + (path[0] - path[1]));
    p.insert(p.end(), path.begin(), path.end());
    p.push_back(closed ? path[1] : path.back() + (path.back() - path[path.size() - 2]));

    t = std::clamp(t, 0.0f, 1.0f);
    int sections = static_cast<int>(path.size()) - 1;
    // With four points there are three sections: t = 0.5 gives 1.5, so section 1 and u = 0.5. At t
    // = 1 the floor would give section 3 and read past the padded points; the cap makes it section
    // 2 with u = 1.
    int section = std::min(static_cast<int>(std::floor(t * static_cast<float>(sections))), sections - 1);
    float u = t * static_cast<float>(sections) - static_cast<float>(section);
    const engine::Vec3& a = p[section];
    const engine::Vec3& b = p[section + 1];
    const engine::Vec3& c = p[section + 2];
    const engine::Vec3& d = p[section + 3];
    float u2 = u * u, u3 = u2 * u;
    // At u = 0 this comes to b and at u = 1 to c, so the curve passes through the path's points; a
    // and d only shape the bend.
    return (b * 2.0f + (c - a) * u + (a * 2.0f - b * 5.0f + c * 4.0f - d) * u2 + (b * 3.0f - a - c * 3.0f + d) * u3) *
           0.5f;
}

}  // namespace platform
