/*
 * Starts scale and rotation tweens on a tween layer shared by the whole world. Each helper packs
 * its fields into options, picks the To or From call and hands over its object. TweenScaleHelper
 * plays on every enable and keeps the handle so that disabling can cancel the tween; the splash
 * helpers play once from start and keep none.
 */
#include "startup/effects/tween_helpers.h"

#include <memory>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace ardenfall {

namespace {

// Holds a world's tween layer; destroyed with the world, which unplugs it from the frame.
class TweenLayerHolder : public engine::Component {
public:
    TweenLayerHolder() = default;
    TweenLayerHolder(const TweenLayerHolder&) = delete;
    void onDestroy() override { tweens.reset(); }
    std::unique_ptr<platform::Tweens> tweens;
};

platform::TweenOptions optionsOf(float time, float delay, platform::Ease ease, platform::LoopType loop) {
    platform::TweenOptions o;
    o.duration = time;
    o.delay = delay;
    o.ease = ease;
    o.loop = loop;
    return o;
}

}  // namespace

platform::Tweens& WorldTweens(engine::World& world) {
    // A holder whose onDestroy has already run has an empty pointer, so it is passed over and a
    // new layer is made.
    if (auto* holder = world.findObjectOfType<TweenLayerHolder>(true); holder && holder->tweens) return *holder->tweens;
    engine::Object& o = world.createObject("Tweens");
    // Keeps the layer across scene loads; otherwise the next use would have to build a new one and
    // running tweens would be lost.
    world.dontDestroyOnLoad(o);
    auto& holder = o.addComponent<TweenLayerHolder>();
    holder.tweens = std::make_unique<platform::Tweens>(world);
    return *holder.tweens;
}

// tween_ is not copied, so the copy starts with an empty handle and disabling it cannot cancel the
// tween of the object it was copied from.
TweenScaleHelper::TweenScaleHelper(const TweenScaleHelper& o)
    : Component(o),
      EaseType(o.EaseType),
      loopType(o.loopType),
      toTransform(o.toTransform),
      EndPoint(o.EndPoint),
      time(o.time),
      delay(o.delay) {}

void TweenScaleHelper::PlayTween() {
    auto& tweens = WorldTweens(world());
    // The tween is given x and y only; z stays as it is.
    const engine::Vec3 goal{EndPoint.x, EndPoint.y, transform().localScale().z};
    const auto options = optionsOf(time, delay, EaseType, loopType);
    tween_ = toTransform == ToTransform::ScaleTo ? tweens.scaleTo(gameObject(), goal, options)
                                                 : tweens.scaleFrom(gameObject(), goal, options);
}

void TweenScaleHelper::onEnable() { PlayTween(); }

void TweenScaleHelper::onDisable() {
    // A tween left running would grow the hidden object again.
    tween_.cancel();
    transform().setLocalScale({0, 0, 0});
}

void TweenScaleHelperSplash::PlayTween() {
    auto& tweens = WorldTweens(world());
    const engine::Vec3 goal{EndPoint.x, EndPoint.y, transform().localScale().z};
    const auto options = optionsOf(time, delay, EaseType, loopType);
    if (toTransform == ToTransform::ScaleTo) tweens.scaleTo(gameObject(), goal, options);
    else tweens.scaleFrom(gameObject(), goal, options);
}

void TweenScaleHelperSplash::start() { PlayTween(); }

void TweenRotateHelperSplash::PlayTween() {
    auto& tweens = WorldTweens(world());
    const auto options = optionsOf(time, delay, EaseType, loopType);
    if (toTransform == ToTransform::RotateTo) tweens.rotateTo(gameObject(), EndingRotation, options);
    else tweens.rotateFrom(gameObject(), EndingRotation, options);
}

void TweenRotateHelperSplash::start() { PlayTween(); }

}  // namespace ardenfall
