/*
 * Plays keyframed clips on an object and its children. ClipPlayback holds a clip and a time; each
 * step moves the time, writes the curves to their targets and then sends the events that were
 * passed. Animation runs one clip and stops at its end, while Animator picks clips through named
 * states, bools and triggers. Both hand the playback a pointer into their own clips list, so that
 * list must not change while a clip plays. The codecs at the end check the data that playback
 * relies on, such as key order and property names.
 */
#include "engine/render/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace engine {

using nlohmann::json;

namespace {

// A missing key is no error: out keeps the value it came with, which is how the codecs get their
// defaults. readText and readFlag work the same way.
Status readNumber(const json& j, const char* key, float& out) {
    if (!j.contains(key)) return {};
    if (!j[key].is_number() || !detail::readFloat(j[key], out) || !std::isfinite(out))
        return fail(std::string("\"") + key + "\": expected a finite number");
    return {};
}

Status readText(const json& j, const char* key, std::string& out) {
    if (!j.contains(key)) return {};
    if (!j[key].is_string()) return fail(std::string("\"") + key + "\": expected text");
    out = j[key].get<std::string>();
    return {};
}

Status readFlag(const json& j, const char* key, bool& out) {
    if (!j.contains(key)) return {};
    if (!j[key].is_boolean()) return fail(std::string("\"") + key + "\": expected bool");
    out = j[key].get<bool>();
    return {};
}

// Must match the branches of applyProperty: a name listed here but not handled there would load
// and then do nothing.
bool knownProperty(const std::string& p) {
    static const char* names[] = {"position.x", "position.y", "position.z", "scale.x", "scale.y", "scale.z",
                                  "rotation.z", "color.r",    "color.g",    "color.b", "color.a", "active"};
    return std::find(std::begin(names), std::end(names), p) != std::end(names);
}

void applyProperty(Object& target, const std::string& property, float v) {
    Transform& t = target.transform();
    if (property == "active") {
        // Values between keys are blended, so a curve from 0 to 1 switches the object on half way.
        target.setActive(v >= 0.5f);
        return;
    }
    if (property.starts_with("position.")) {
        // Reads all three axes and changes one, so separate curves for x and y do not wipe each
        // other out.
        Vec3 p = t.localPosition();
        (property.back() == 'x' ? p.x : property.back() == 'y' ? p.y : p.z) = v;
        t.setLocalPosition(p);
    } else if (property.starts_with("scale.")) {
        Vec3 s = t.localScale();
        (property.back() == 'x' ? s.x : property.back() == 'y' ? s.y : s.z) = v;
        t.setLocalScale(s);
    } else if (property == "rotation.z") {
        t.setLocalAngleZ(v);
    } else if (property.starts_with("color.")) {
        // Colour curves on an object without a Renderer have no effect.
        if (Renderer* r = target.getComponent<Renderer>()) {
            char c = property.back();
            (c == 'r' ? r->color.r : c == 'g' ? r->color.g : c == 'b' ? r->color.b : r->color.a) = v;
        }
    }
}

}  // namespace

// Holds the first and last values outside the keys and blends linearly between them. With keys (0,
// 10) and (2, 20), time 0.5 gives f = 0.25 and the value 12.5.
float AnimationCurve::evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than time. The two checks above mean there is a key on either
    // side, so next - 1 is valid. Where two inner keys share a time the search passes both, so the
    // value jumps to the later one.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimationKeyframe& k) { return t < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    float f = span > 0 ? (time - prev->time) / span : 1.0f;
    return prev->value + (next->value - prev->value) * f;
}

// Takes time as given, without wrapping or clamping. fresh_ marks that the starting instant has
// not been played, so events exactly on it go out with the first step.
void ClipPlayback::start(const AnimationClip* clip, float time) {
    clip_ = clip;
    time_ = time;
    fresh_ = true;
}

void ClipPlayback::setTime(float time) {
    if (!clip_) return;
    const float length = std::max(clip_->length, 0.0f);
    if (!std::isfinite(time)) time = 0;
    if (clip_->loop && length > 0) {
        // fmod keeps the sign, so negative results are lifted by one length. With length 2, a time
        // of 5 becomes 1, -0.5 becomes 1.5, and 2 becomes 0.
        time = std::fmod(time, length);
        if (time < 0) time += length;
    } else {
        time = std::clamp(time, 0.0f, length);
    }
    time_ = time;
    fresh_ = true;
}

float ClipPlayback::normalizedTime() const {
    // A clip of no length has no fraction to report, and this avoids dividing by zero.
    if (!clip_ || clip_->length <= 0) return 0;
    return time_ / clip_->length;
}

// Writes the pose at time_ without sending events. Children are looked up by path on each call; a
// path that finds nothing is skipped, so one that appears later is picked up.
void ClipPlayback::sample(Object& root) const {
    if (!clip_) return;
    for (const AnimationCurve& curve : clip_->curves) {
        Object* target = curve.path.empty() ? &root : root.findChild(curve.path);
        if (target) applyProperty(*target, curve.property, curve.evaluate(time_));
    }
}

// Returns true on the step in which a non-looping clip reaches its end. A negative dt goes to
// retreat as a positive amount.
bool ClipPlayback::advance(Object& root, float dt) {
    if (!clip_) return false;
    // A still step of a clip played backwards (-0) stays backwards: it must not end it.
    if (std::signbit(dt)) return retreat(root, -dt);
    const AnimationClip* clip = clip_;
    const float length = std::max(clip->length, 0.0f);
    float from = time_;
    float to = time_ + std::max(dt, 0.0f);
    bool ended = false;
    // Events in (from, to]; the start time counts on the first step.
    std::vector<const AnimationEventKey*> due;
    auto collect = [&](float a, float b, bool inclusiveStart) {
        // Scans the whole list, so events need not be sorted; within one range they go out in list
        // order.
        for (const AnimationEventKey& e : clip->events)
            if ((inclusiveStart ? e.time >= a : e.time > a) && e.time <= b) due.push_back(&e);
    };
    // Wrapping splits the step in two. With length 2, from 1.75 and dt 0.5, the first range is
    // (1.75, 2], to becomes 0.25, and the second is [0, 0.25]. However many rounds a step spans,
    // each of the two ranges is collected once.
    if (clip->loop && length > 0 && to >= length) {
        collect(from, length, fresh_);
        to = std::fmod(to, length);
        collect(0, to, true);
    } else {
        if (!clip->loop && to >= length) {
            to = length;
            // Standing at the end from an earlier step does not count again, so the end is
            // reported once. A clip started right at its end still reports it on its first step.
            ended = !(from >= length && !fresh_);
        }
        collect(from, to, fresh_);
    }
    // Time and flag are settled before any message goes out, so a receiver that calls start or
    // setTime is not overwritten here.
    fresh_ = false;
    time_ = to;
    sample(root);
    // A receiver may stop or replace the clip; the rest of this step's events still go.
    for (const AnimationEventKey* e : due) root.sendMessage(e->functionName, e->parameter);
    return ended;
}

// Mirror of advance for a positive dt, with the start of the clip as its end. It relies on advance
// having checked clip_.
bool ClipPlayback::retreat(Object& root, float dt) {
    const AnimationClip* clip = clip_;
    const float length = std::max(clip->length, 0.0f);
    const float from = time_;
    float to = time_ - dt;
    bool ended = false;
    // Events in [to, from); the start time counts on the first step.
    std::vector<const AnimationEventKey*> due;
    auto collect = [&](float low, float high, bool inclusiveHigh) {
        for (const AnimationEventKey& e : clip->events)
            if (e.time >= low && (inclusiveHigh ? e.time <= high : e.time < high)) due.push_back(&e);
    };
    if (clip->loop && length > 0 && to < 0) {
        collect(0, from, fresh_);
        // With length 2, from 0.25 and dt 0.5, to is -0.25 and becomes 1.75, so the ranges are [0,
        // 0.25) and [1.75, 2]. An exact multiple such as -2 lands on 2, not 0.
        to = std::fmod(to, length) + length;
        collect(to, length, true);
    } else {
        if (!clip->loop && to <= 0) {
            to = 0;
            // As in advance, arriving at 0 is reported once.
            ended = !(from <= 0 && !fresh_);
        }
        collect(to, from, fresh_);
    }
    fresh_ = false;
    time_ = to;
    sample(root);
    for (const AnimationEventKey* e : due) root.sendMessage(e->functionName, e->parameter);
    return ended;
}

// --- Animation ---

const AnimationClip* Animation::find(std::string_view name) const {
    for (const AnimationClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

// An empty clip name means the first clip in the list. A name that matches nothing gives null and
// does not fall back to the first.
const AnimationClip* Animation::defaultClip() const {
    return clip.empty() ? (clips.empty() ? nullptr : &clips.front()) : find(clip);
}

// Sets the time without touching the object; the first pose appears with the next update. PlayFrom
// writes its pose at once.
bool Animation::Play() {
    const AnimationClip* c = defaultClip();
    if (!c) return false;
    playback_.start(c, 0);
    return true;
}

bool Animation::PlayFrom(float time) {
    const AnimationClip* c = defaultClip();
    if (!c) return false;
    // The clip must be set first, because setTime wraps or clamps by its length and does nothing
    // without one.
    playback_.start(c, 0);
    playback_.setTime(time);
    playback_.sample(gameObject());
    return true;
}

// Measures the playing clip, or the default clip when nothing plays.
float Animation::length() const {
    const AnimationClip* c = playback_.playing() ? playback_.clip() : defaultClip();
    return c ? std::max(c->length, 0.0f) : 0.0f;
}

void Animation::SetTime(float time) {
    if (!playback_.playing()) return;
    playback_.setTime(time);
    playback_.sample(gameObject());
}

// For a 4 second clip, 0.5 seeks to 2. On a looping clip 1 wraps round to 0.
void Animation::SetNormalizedTime(float normalized) { SetTime(normalized * length()); }

bool Animation::Play(std::string_view name) {
    const AnimationClip* c = find(name);
    if (!c) {
        logger("engine")->warn("animation \"{}\" has no clip {}", gameObject().path(), name);
        // An unknown name leaves whatever is playing untouched.
        return false;
    }
    playback_.start(c, 0);
    return true;
}

void Animation::Stop() { playback_.stop(); }

void Animation::onEnable() {
    // Runs on each enable, so switching the object off and on restarts the clip from 0.
    if (playAutomatically) Play();
}

void Animation::update() {
    if (!playback_.playing()) return;
    const Time& t = world().time();
    // A negative speed plays backwards. After the stop the object keeps the last pose written.
    if (playback_.advance(gameObject(), (useUnscaledTime ? t.unscaledDeltaTime() : t.deltaTime()) * speed))
        playback_.stop();
}

// --- Animator ---

const AnimatorState* Animator::state(std::string_view name) const {
    for (const AnimatorState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimationClip* Animator::clipOf(const AnimatorState& s) const {
    for (const AnimationClip& c : clips)
        if (c.name == s.clip) return &c;
    return nullptr;
}

// Enters a state by name, even the current one, which restarts it. Layer 0 is the one layer
// accepted; a refused call leaves the current state running.
void Animator::Play(std::string_view name, int layer, float normalizedTime) {
    const AnimatorState* s = state(name);
    if (!s || layer != 0) {
        logger("engine")->warn("animator \"{}\" has no state {} on layer {}", gameObject().path(), name, layer);
        return;
    }
    // A state whose clip is not found is still entered, with nothing to play, so bool transitions
    // can lead out of it.
    const AnimationClip* c = clipOf(*s);
    current_ = s->name;
    stateSpeed_ = s->speed;
    stopped_ = false;
    float length = c ? c->length : 0;
    // The start is a fraction of the clip: 0.25 of a 2 second clip begins at 0.5, and values
    // outside 0 to 1 are clamped.
    playback_.start(c, std::clamp(normalizedTime, 0.0f, 1.0f) * length);
    playback_.sample(gameObject());
}

// Copies bools into values_ on first use, so run-time changes leave the configured starting values
// alone. Later edits to bools are not seen after that.
AnimatorBool* Animator::findBool(std::string_view name) {
    if (!valuesReady_) {
        values_ = bools;
        valuesReady_ = true;
    }
    for (AnimatorBool& b : values_)
        if (b.name == name) return &b;
    return nullptr;
}

// Cannot make the copy in a const method, so it reads the starting values until the copy exists.
const AnimatorBool* Animator::findBool(std::string_view name) const {
    for (const AnimatorBool& b : valuesReady_ ? values_ : bools)
        if (b.name == name) return &b;
    return nullptr;
}

bool Animator::conditionHolds(const AnimatorTransition& t) const {
    if (t.boolParameter.empty()) return true;
    const AnimatorBool* b = findBool(t.boolParameter);
    // A parameter nobody has defined counts as false, so a transition that asks for false holds.
    return (b && b->value) == t.boolValue;
}

// Takes the first fitting transition in list order, at most one per call. Those with a trigger are
// left to SetTrigger, and an empty from fits any state. Requiring a different target keeps a bool
// that stays true from restarting the state on each update.
bool Animator::takeBoolTransition() {
    for (const AnimatorTransition& t : transitions)
        if (t.trigger.empty() && !t.boolParameter.empty() && t.to != current_ &&
            (t.from.empty() || t.from == current_) && conditionHolds(t)) {
            // Play receives a view, so the copy keeps the name valid whatever happens to the
            // transition meanwhile.
            std::string to = t.to;
            Play(to);
            return true;
        }
    return false;
}

// A trigger is not remembered: if no transition fits at this moment, the call has no later effect.
// Unlike bool transitions, a trigger may lead back into the current state and restart it.
void Animator::SetTrigger(std::string_view trigger) {
    for (const AnimatorTransition& t : transitions)
        if (!t.trigger.empty() && t.trigger == trigger && (t.from.empty() || t.from == current_) && conditionHolds(t)) {
            std::string to = t.to;
            Play(to);
            return;
        }
}

void Animator::SetBool(std::string_view name, bool value) {
    AnimatorBool* b = findBool(name);
    // findBool has already filled values_, so the new entry joins the starting values. It begins
    // as false, so setting an unknown name to false ends at the next check.
    if (!b) b = &values_.emplace_back(AnimatorBool{std::string(name), false});
    if (b->value == value) return;
    b->value = value;
    // Reacts at once instead of waiting for the next update.
    takeBoolTransition();
}

bool Animator::GetBool(std::string_view name) const {
    const AnimatorBool* b = findBool(name);
    return b && b->value;
}

// Freezes update until the next Play clears the flag. SetTrigger and SetBool can still cause that
// Play.
void Animator::StopPlayback() { stopped_ = true; }

void Animator::onEnable() {
    // When enabled again, the animator goes on from its current state instead of returning to the
    // default.
    if (!current_.empty() || states.empty()) return;
    Play(defaultState.empty() ? states.front().name : defaultState);
}

void Animator::update() {
    if (stopped_) return;
    // Runs before the playing check, so a state without a clip can still be left through a bool.
    takeBoolTransition();
    if (!playback_.playing()) return;
    if (playback_.advance(gameObject(), world().time().deltaTime() * speed * stateSpeed_)) {
        const AnimatorState* s = state(current_);
        // Without a next state the last pose stays. The clip remains set, but advance does not
        // report the same end again.
        if (s && !s->next.empty()) {
            std::string next = s->next;
            Play(next);
        }
    }
}

// --- codecs ---

Status FieldCodec<AnimationClip>::read(const json& j, AnimationClip& out, FieldContext&) {
    // Fills a local clip and moves it out at the very end, so a failed read leaves out unchanged.
    // The other codecs do the same.
    if (!j.is_object()) return fail("expected a clip object");
    AnimationClip c;
    if (Status s = readText(j, "name", c.name); !s) return s;
    if (Status s = readNumber(j, "length", c.length); !s) return s;
    if (c.length < 0) return fail("\"length\": must not be negative");
    if (Status s = readFlag(j, "loop", c.loop); !s) return s;
    if (j.contains("curves")) {
        if (!j["curves"].is_array()) return fail("\"curves\": expected list");
        for (const json& cj : j["curves"]) {
            AnimationCurve curve;
            if (!cj.is_object()) return fail("curve: expected object");
            if (Status s = readText(cj, "path", curve.path); !s) return s;
            if (Status s = readText(cj, "property", curve.property); !s) return s;
            // A missing property is empty text here and is refused too.
            if (!knownProperty(curve.property)) return fail("curve: unknown property \"" + curve.property + "\"");
            if (!cj.contains("keys") || !cj["keys"].is_array()) return fail("curve: \"keys\": expected list");
            for (const json& k : cj["keys"]) {
                AnimationKeyframe key;
                if (!k.is_array() || k.size() != 2 || !detail::readFloat(k[0], key.time) ||
                    !detail::readFloat(k[1], key.value))
                    return fail("curve: a key is [time, value]");
                // The binary search in evaluate needs sorted keys. Equal times are allowed and
                // make a jump.
                if (!curve.keys.empty() && key.time < curve.keys.back().time)
                    return fail("curve: keys must be in time order");
                curve.keys.push_back(key);
            }
            c.curves.push_back(std::move(curve));
        }
    }
    if (j.contains("events")) {
        if (!j["events"].is_array()) return fail("\"events\": expected list");
        for (const json& ej : j["events"]) {
            AnimationEventKey e;
            if (!ej.is_object()) return fail("event: expected object");
            if (Status s = readNumber(ej, "time", e.time); !s) return s;
            if (Status s = readText(ej, "function", e.functionName); !s) return s;
            if (Status s = readText(ej, "parameter", e.parameter); !s) return s;
            // The function name is what sendMessage is given, so an event without one is refused;
            // time and parameter may be left out.
            if (e.functionName.empty()) return fail("event: \"function\" is missing");
            c.events.push_back(std::move(e));
        }
    }
    out = std::move(c);
    return {};
}

// Uses the same keys as read, so a written clip can be loaded again.
json FieldCodec<AnimationClip>::write(const AnimationClip& c) {
    json curves = json::array();
    for (const auto& curve : c.curves) {
        json keys = json::array();
        for (const auto& k : curve.keys) keys.push_back(json::array({k.time, k.value}));
        curves.push_back({{"path", curve.path}, {"property", curve.property}, {"keys", keys}});
    }
    json events = json::array();
    for (const auto& e : c.events)
        events.push_back({{"time", e.time}, {"function", e.functionName}, {"parameter", e.parameter}});
    return {{"name", c.name}, {"length", c.length}, {"loop", c.loop}, {"curves", curves}, {"events", events}};
}

Status FieldCodec<AnimatorState>::read(const json& j, AnimatorState& out, FieldContext&) {
    if (!j.is_object()) return fail("expected a state object");
    AnimatorState s;
    if (Status r = readText(j, "name", s.name); !r) return r;
    if (Status r = readText(j, "clip", s.clip); !r) return r;
    if (Status r = readNumber(j, "speed", s.speed); !r) return r;
    if (Status r = readText(j, "next", s.next); !r) return r;
    // Play and the transitions find states by name, so an unnamed state is refused; a clip name is
    // optional.
    if (s.name.empty()) return fail("state: \"name\" is missing");
    out = std::move(s);
    return {};
}

json FieldCodec<AnimatorState>::write(const AnimatorState& s) {
    return {{"name", s.name}, {"clip", s.clip}, {"speed", s.speed}, {"next", s.next}};
}

Status FieldCodec<AnimatorTransition>::read(const json& j, AnimatorTransition& out, FieldContext&) {
    if (!j.is_object()) return fail("expected a transition object");
    AnimatorTransition t;
    if (Status r = readText(j, "from", t.from); !r) return r;
    if (Status r = readText(j, "trigger", t.trigger); !r) return r;
    if (Status r = readText(j, "to", t.to); !r) return r;
    if (Status r = readText(j, "bool", t.boolParameter); !r) return r;
    if (Status r = readFlag(j, "value", t.boolValue); !r) return r;
    // With neither of them, SetTrigger and takeBoolTransition would both pass the transition over.
    // With both, the bool is an extra condition on the trigger.
    if (t.trigger.empty() && t.boolParameter.empty()) return fail("transition: needs a \"trigger\" or a \"bool\"");
    out = std::move(t);
    return {};
}

json FieldCodec<AnimatorTransition>::write(const AnimatorTransition& t) {
    json j = {{"from", t.from}, {"trigger", t.trigger}, {"to", t.to}};
    // The value means nothing without a bool to compare, so the two are written or left out
    // together.
    if (!t.boolParameter.empty()) {
        j["bool"] = t.boolParameter;
        j["value"] = t.boolValue;
    }
    return j;
}

Status FieldCodec<AnimatorBool>::read(const json& j, AnimatorBool& out, FieldContext&) {
    if (!j.is_object()) return fail("expected a bool parameter object");
    AnimatorBool b;
    if (Status r = readText(j, "name", b.name); !r) return r;
    if (Status r = readFlag(j, "value", b.value); !r) return r;
    if (b.name.empty()) return fail("bool: \"name\" is missing");
    out = std::move(b);
    return {};
}

json FieldCodec<AnimatorBool>::write(const AnimatorBool& b) { return {{"name", b.name}, {"value", b.value}}; }

// Names the configurable fields for the registry. Run-time state, such as the current state and
// the working copy of the bools, is not among them.
void registerAnimationComponents() {
    auto& reg = ComponentRegistry::instance();
    reg.add<Animation>("Animation")
        .field("clips", &Animation::clips)
        .field("clip", &Animation::clip)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("speed", &Animation::speed)
        .field("useUnscaledTime", &Animation::useUnscaledTime);
    reg.add<Animator>("Animator")
        .field("clips", &Animator::clips)
        .field("states", &Animator::states)
        .field("transitions", &Animator::transitions)
        .field("bools", &Animator::bools)
        .field("defaultState", &Animator::defaultState)
        .field("speed", &Animator::speed);
}

}  // namespace engine
