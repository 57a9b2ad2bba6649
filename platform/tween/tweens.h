#pragma once
// Tweens of objects: move (world position), scale (local scale) and rotate (local Euler
// angles) toward or from a value over time, with an ease curve (tweeny's), an optional
// delay and loop (none, restart, back and forth). They advance on the world's scaled
// time at the start of each frame (time scale 0 freezes them; ignoreTimeScale runs them
// on unscaled time), can be cancelled, and run a callback when they complete. A tween
// whose object is destroyed ends silently.
//
// One Tweens per world: construct it with the world (it plugs into the frame) and keep
// it as long as the world runs. Main thread only. Battle logic in a match does not use
// these: match tweens are driven by match frames.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/fwd.h"
#include "engine/core/ref.h"
#include "engine/core/vec3.h"
#include "engine/core/world.h"
#include "platform/fwd.h"

namespace platform {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    InElastic, OutElastic, InOutElastic,
};

// The numbers the templates store: none 0, restart 1, back and forth 2.
enum class LoopType { None = 0, Restart = 1, PingPong = 2 };

// The eased fraction for t in [0, 1] (may leave [0, 1] for back and elastic curves).
float applyEase(Ease ease, float t);

struct TweenOptions {
    float duration = 1.0f;  // seconds; 0 completes on the next frame
    float delay = 0.0f;
    Ease ease = Ease::Linear;
    LoopType loop = LoopType::None;
    int loops = -1;  // with a loop: passes before completing (-1 = for ever)
    bool ignoreTimeScale = false;
    std::function<void()> onComplete;
};

class TweenHandle {
public:
    TweenHandle() = default;
    bool active() const;
    // Stops the tween where it is; its callback does not run.
    void cancel();

private:
    friend class Tweens;
    TweenHandle(Tweens* owner, std::uint64_t id) : owner_(owner), id_(id) {}
    Tweens* owner_ = nullptr;
    std::uint64_t id_ = 0;
};

class Tweens final : public engine::FrameHooks {
public:
    explicit Tweens(engine::World& world);
    ~Tweens() override;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // "To" tweens start from the values the object has when the delay ends; "from"
    // tweens jump to `from` at once and return to the values the object had.
    TweenHandle moveTo(engine::Object& object, engine::Vec3 worldPosition, TweenOptions options = {});
    TweenHandle moveFrom(engine::Object& object, engine::Vec3 worldPosition, TweenOptions options = {});
    TweenHandle scaleTo(engine::Object& object, engine::Vec3 scale, TweenOptions options = {});
    TweenHandle scaleFrom(engine::Object& object, engine::Vec3 scale, TweenOptions options = {});
    // Angles in degrees; each turns the short way round.
    TweenHandle rotateTo(engine::Object& object, engine::Vec3 eulerDegrees, TweenOptions options = {});
    TweenHandle rotateFrom(engine::Object& object, engine::Vec3 eulerDegrees, TweenOptions options = {});
    // Any value: `apply` gets the eased value each frame.
    TweenHandle value(float from, float to, std::function<void(float)> apply, TweenOptions options = {});

    void cancelAll(engine::Object& object);
    std::size_t activeCount() const;

    // Advances every tween by `seconds` (scaled) / `unscaledSeconds`. The frame hook
    // calls it; tests and tools may too.
    void advance(float seconds, float unscaledSeconds);

    void beginFrame(engine::World& world) override;

private:
    friend class TweenHandle;
    enum class Kind { Move, Scale, Rotate, Value };
    struct Entry {
        std::uint64_t id = 0;
        Kind kind = Kind::Value;
        engine::Ref<engine::Object> target;
        bool hasTarget = false;
        engine::Vec3 from, to;
        bool captureFromAtStart = false;
        bool started = false;
        float elapsed = 0.0f;
        float waited = 0.0f;
        int passes = 0;
        bool reversed = false;
        bool cancelled = false;
        TweenOptions options;
        std::function<void(float)> apply;
    };

    TweenHandle add(Entry entry);
    TweenHandle startTo(Kind kind, engine::Object& object, engine::Vec3 to, TweenOptions options);
    TweenHandle startFrom(Kind kind, engine::Object& object, engine::Vec3 from, engine::Vec3 to,
                          TweenOptions options);
    bool isActive(std::uint64_t id) const;
    void cancel(std::uint64_t id);
    static engine::Vec3 currentValue(Kind kind, engine::Object& object);
    static void applyValue(Entry& entry, float fraction);
    static void setTransformValue(Kind kind, engine::Transform& t, engine::Vec3 value);

    engine::World& world_;
    std::vector<Entry> entries_;
    std::vector<Entry> added_;  // started from inside a callback during advance()
    bool advancing_ = false;
    std::uint64_t nextId_ = 1;
};

// The point at fraction t in [0, 1] along a Catmull-Rom curve through `path` (at least
// two points), with the sections of equal share of t. A path whose first and last
// points are equal is closed smoothly. Used for map trails.
engine::Vec3 catmullRomPoint(const std::vector<engine::Vec3>& path, float t);

}  // namespace platform
