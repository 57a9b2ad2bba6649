#pragma once
// Keyframed animation of an object and its children: a clip moves, scales, turns, tints
// or switches objects over its length and raises events at chosen times. Two components
// play clips:
//   Animation  the simple player: named clips, one plays at a time (default: the first).
//   Animator   a small state machine: states that play clips, triggers that switch
//              states, a state that follows when a non-looping clip ends.
// Events call a method registered by name on the components of the animated object
// (Object::sendMessage), which is how templates hook an animation moment to behaviour.
//
// JSON (templates and scene files):
//   clip       {"name": "Blood", "length": 1, "loop": false,
//               "curves": [{"path": "Child", "property": "scale.x", "keys": [[0, 0], [0.5, 1]]}],
//               "events": [{"time": 0.4, "function": "InvokeAnimationAction", "parameter": ""}]}
//   properties "position.x|y|z", "scale.x|y|z", "rotation.z" (degrees), "color.r|g|b|a"
//              (the object's renderer tint), "active" (>= 0.5 shows the object)
//   state      {"name": "Idle", "clip": "Idle", "speed": 1, "next": ""}
//   transition {"from": "" (any), "trigger": "NotEnough", "to": "Flash"}
//              {"from": "", "bool": "isShowing", "value": false, "to": "Hide"}
//              A transition with a "bool" condition ("value" defaults to true) and no trigger
//              is taken as soon as the parameter has that value (when it is set, and each
//              frame), but never into the state that already plays; with a trigger too, the
//              trigger only counts while the condition holds. Transitions are tried in order.
//   bool       {"name": "isShowing", "value": true}: a bool parameter and its value when the
//              animator starts (parameters not listed start false)
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"

namespace engine {

struct AnimationKeyframe {
    float time = 0;
    float value = 0;
};

struct AnimationCurve {
    std::string path;  // child below the animated object ("" = itself)
    std::string property;
    std::vector<AnimationKeyframe> keys;  // by time
    // Linear between keys, held before the first and after the last.
    float evaluate(float time) const;
};

struct AnimationEventKey {
    float time = 0;
    std::string functionName;
    std::string parameter;
};

struct AnimationClip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEventKey> events;
};

// One clip playing on an object: time, sampling and event raising.
class ClipPlayback {
public:
    ClipPlayback() = default;
    // A copied component starts without a clip (the pointer would name the original's).
    ClipPlayback(const ClipPlayback&) {}
    ClipPlayback& operator=(const ClipPlayback&) {
        clip_ = nullptr;
        return *this;
    }

    void start(const AnimationClip* clip, float time);
    void stop() { clip_ = nullptr; }
    // Puts the clip at `time` (held within 0..length unless it loops) without sampling it;
    // events at that time count on the next step, as at a start.
    void setTime(float time);
    const AnimationClip* clip() const { return clip_; }
    bool playing() const { return clip_ != nullptr; }
    float time() const { return time_; }
    float normalizedTime() const;
    // Advances by dt, applies the clip to `root` and raises the events passed over. A
    // negative dt plays backwards. Returns true when a non-looping clip reached its end in
    // this step (its start, playing backwards).
    bool advance(Object& root, float dt);
    void sample(Object& root) const;

private:
    bool retreat(Object& root, float dt);
    const AnimationClip* clip_ = nullptr;
    float time_ = 0;
    bool fresh_ = true;  // events at the start time fire on the first step
};

class Animation : public Component {
public:
    std::vector<AnimationClip> clips;
    std::string clip;  // default clip ("" = the first)
    bool playAutomatically = true;
    // A negative speed plays the clip backwards (toward its start, where it ends).
    float speed = 1;
    bool useUnscaledTime = false;

    // The default clip from its start; false when there is none.
    bool Play();
    bool Play(std::string_view name);
    // The default clip from `time` (held within 0..length), sampled there at once; a clip
    // played backwards starts from its length this way.
    bool PlayFrom(float time);
    void Stop();
    bool isPlaying() const { return playback_.playing(); }
    const AnimationClip* currentClip() const { return playback_.clip(); }
    float currentTime() const { return playback_.time(); }
    // The playing clip's length, else the default clip's (0 without clips).
    float length() const;
    // Moves the playing clip to `time` and samples it there; nothing when no clip plays.
    void SetTime(float time);
    // The same in 0..1 of the clip's length.
    void SetNormalizedTime(float normalized);
    float normalizedTime() const { return playback_.normalizedTime(); }

    void onEnable() override;
    void update() override;

private:
    const AnimationClip* find(std::string_view name) const;
    const AnimationClip* defaultClip() const;
    ClipPlayback playback_;
};

struct AnimatorState {
    std::string name;
    std::string clip;
    float speed = 1;
    std::string next;  // after a non-looping clip ends ("" = hold the last frame)
};

struct AnimatorTransition {
    AnimatorTransition() = default;
    AnimatorTransition(std::string from, std::string trigger, std::string to, std::string boolParameter = {},
                       bool boolValue = true)
        : from(std::move(from)), trigger(std::move(trigger)), to(std::move(to)),
          boolParameter(std::move(boolParameter)), boolValue(boolValue) {}

    std::string from;  // "" = from any state
    std::string trigger;
    std::string to;
    std::string boolParameter;  // "" = no condition
    bool boolValue = true;
};

struct AnimatorBool {
    std::string name;
    bool value = false;
};

class Animator : public Component {
public:
    Animator() = default;
    Animator(const Animator& o)
        : Component(o), clips(o.clips), states(o.states), transitions(o.transitions), bools(o.bools),
          defaultState(o.defaultState), speed(o.speed) {}

    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<AnimatorBool> bools;  // declared parameters and their starting values
    std::string defaultState;  // "" = the first state
    float speed = 1;

    // Plays a state from a normalised time (0..1 of its clip). Only layer 0 exists; an
    // unknown state logs a warning and changes nothing.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    // Takes the first transition from the current state (or any state) with this trigger.
    // Only transitions whose bool condition holds count.
    void SetTrigger(std::string_view trigger);
    // Sets a bool parameter (an undeclared one is added) and takes a bool transition that
    // now holds. Setting the value it already has costs no allocation, so callers may set
    // it every frame.
    void SetBool(std::string_view name, bool value);
    // False for a parameter never declared nor set.
    bool GetBool(std::string_view name) const;
    // Stops advancing (the pose stays) until the next Play.
    void StopPlayback();
    bool isPlaying() const { return playback_.playing() && !stopped_; }
    const std::string& currentState() const { return current_; }
    float normalizedTime() const { return playback_.normalizedTime(); }

    void onEnable() override;
    void update() override;

private:
    const AnimatorState* state(std::string_view name) const;
    const AnimationClip* clipOf(const AnimatorState& state) const;
    bool conditionHolds(const AnimatorTransition& t) const;
    // Takes the first trigger-less bool transition that holds; true when one was taken.
    bool takeBoolTransition();
    AnimatorBool* findBool(std::string_view name);
    const AnimatorBool* findBool(std::string_view name) const;
    ClipPlayback playback_;
    std::vector<AnimatorBool> values_;  // current values, from `bools` when first needed
    bool valuesReady_ = false;
    std::string current_;
    float stateSpeed_ = 1;
    bool stopped_ = false;
};

template <>
struct FieldCodec<AnimationClip> {
    static constexpr const char* name = "clip";
    static Status read(const nlohmann::json& j, AnimationClip& out, FieldContext&);
    static nlohmann::json write(const AnimationClip& c);
};

template <>
struct FieldCodec<AnimatorState> {
    static constexpr const char* name = "state";
    static Status read(const nlohmann::json& j, AnimatorState& out, FieldContext&);
    static nlohmann::json write(const AnimatorState& s);
};

template <>
struct FieldCodec<AnimatorBool> {
    static constexpr const char* name = "bool";
    static Status read(const nlohmann::json& j, AnimatorBool& out, FieldContext&);
    static nlohmann::json write(const AnimatorBool& b);
};

template <>
struct FieldCodec<AnimatorTransition> {
    static constexpr const char* name = "transition";
    static Status read(const nlohmann::json& j, AnimatorTransition& out, FieldContext&);
    static nlohmann::json write(const AnimatorTransition& t);
};

// Registers "Animation" and "Animator" (idempotent).
void registerAnimationComponents();

}  // namespace engine
