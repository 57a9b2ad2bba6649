#pragma once
// Components that tween their own object's scale or rotation, so templates animate
// themselves without game code: a scale that grows in each time the object is shown, a
// scale and a rotation that play once when a splash starts. The tweens run on the
// world's tween layer (platform/tween) under its own timing.
#include "engine/core/component.h"
#include "engine/core/vec3.h"
#include "platform/tween/tweens.h"

namespace ardenfall {

// The tween layer of a world: created with a persistent holder object on first use and
// gone with the world.
platform::Tweens& WorldTweens(engine::World& world);

class TweenScaleHelper : public engine::Component {
public:
    enum class ToTransform { ScaleTo = 0, ScaleFrom = 1 };
    platform::Ease EaseType = platform::Ease::Linear;
    platform::LoopType loopType = platform::LoopType::None;
    ToTransform toTransform = ToTransform::ScaleTo;
    engine::Vec3 EndPoint;
    float time = 1.0f;
    float delay = 0.0f;

    TweenScaleHelper() = default;
    TweenScaleHelper(const TweenScaleHelper& o);

    void PlayTween();
    void onEnable() override;
    // Scale (0, 0, 0), so the next enable grows it from nothing.
    void onDisable() override;

private:
    platform::TweenHandle tween_;
};

class TweenScaleHelperSplash : public engine::Component {
public:
    enum class ToTransform { ScaleTo = 0, ScaleFrom = 1 };
    platform::Ease EaseType = platform::Ease::Linear;
    platform::LoopType loopType = platform::LoopType::None;
    ToTransform toTransform = ToTransform::ScaleTo;
    engine::Vec3 EndPoint;
    float time = 1.0f;
    float delay = 0.0f;

    void PlayTween();
    void start() override;
};

class TweenRotateHelperSplash : public engine::Component {
public:
    enum class ToTransform { RotateTo = 0, RotateFrom = 1 };
    platform::Ease EaseType = platform::Ease::Linear;
    platform::LoopType loopType = platform::LoopType::None;
    ToTransform toTransform = ToTransform::RotateTo;
    engine::Vec3 EndingRotation;  // degrees
    float time = 1.0f;
    float delay = 0.0f;

    void PlayTween();
    void start() override;
};

}  // namespace ardenfall
