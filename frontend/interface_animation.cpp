/*
 * Scales, fades and moves menu widgets, and converts the curves that shape this to and from JSON.
 * In Animate, StartAnimating() and update() feed Step(), which turns elapsed time into a fraction
 * from 0 to 1; UpdateAnimatedValues() samples the curves there and writes the results out. The
 * remaining behaviours are small and separate, sharing only the path lookups FindTargetWidget()
 * and FindSceneObject().
 */
#include "frontend/interface_animation.h"

#include <algorithm>

#include "battle/core/match/match_handle.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/shape_renderer.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/widget.h"

namespace engine {

// Null gives an empty curve, which evaluates to 1 everywhere. On a bad key the read stops with an
// error, and out keeps the keys read before it.
Status FieldCodec<ardenfall::InterfaceCurve>::read(const nlohmann::json& j, ardenfall::InterfaceCurve& out,
                                                   FieldContext& ctx) {
    out.keys.clear();
    if (j.is_null()) return {};
    if (!j.is_array()) return Status(ctx.error("curve", "expected a list of [time, value] keys"));
    for (const auto& key : j) {
        AnimationKeyframe k;
        if (!key.is_array() || key.size() != 2 || !detail::readFloat(key[0], k.time) ||
            !detail::readFloat(key[1], k.value))
            return Status(ctx.error("curve", "a key is [time, value]"));
        out.keys.push_back(k);
    }
    // Evaluate() takes the front and back keys as the curve's ends and scans upwards, so times
    // must ascend whatever order the data lists them in. Keys with equal times may land in either
    // order.
    std::sort(out.keys.begin(), out.keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    return {};
}

// Writes the same [time, value] pairs that read() accepts; an empty curve becomes an empty list
// and reads back as one.
nlohmann::json FieldCodec<ardenfall::InterfaceCurve>::write(const ardenfall::InterfaceCurve& c) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& k : c.keys) list.push_back({k.time, k.value});
    return list;
}

}  // namespace engine

namespace ardenfall {

// With keys (0, 0), (0.5, 1.2) and (1, 1), u = 0.25 falls between the first two and gives 1.2 *
// 0.25 / 0.5 = 0.6. Values are not clamped, so a curve may overshoot 1.
float InterfaceCurve::Evaluate(float u) const {
    if (keys.empty()) return 1.0f;
    if (u <= keys.front().time) return keys.front().value;
    if (u >= keys.back().time) return keys.back().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // Stops at the first key at or past u; the key before it lies below u, so the two enclose
        // it.
        if (u > keys[i].time) continue;
        const auto& a = keys[i - 1];
        const auto& b = keys[i];
        const float span = b.time - a.time;
        return span <= 0.0f ? b.value : a.value + (b.value - a.value) * (u - a.time) / span;
    }
    return keys.back().value;
}

engine::Object* FindSceneObject(engine::Component& owner, const std::string& path) {
    if (path.empty()) return &owner.gameObject();
    // The slash only marks a world lookup and is cut off: "/Menu/Panel" is searched as
    // "Menu/Panel".
    if (path.front() == '/') return owner.world().find(path.substr(1));
    return owner.gameObject().findChild(path);
}

engine::ui::Widget* FindTargetWidget(engine::Component& owner, const std::string& path) {
    auto* canvas = owner.getComponent<engine::ui::CanvasComponent>();
    if (!canvas) return nullptr;
    if (path.empty()) return &canvas->canvas();
    return canvas->canvas().find(path);
}

// ------------------------------------------------------------------- Animate

void Animate::awake() {
    // Both pointers hold the same widget: one is used for its rectangle, the other for its alpha.
    _rectArea = _canvasGroup = FindTargetWidget(*this, target);
    _renderer = getComponent<engine::SpriteRenderer>();
    // The rest position is taken once, and offsets are always added to it rather than to the
    // current place, so repeated runs do not drift.
    if (_rectArea) originalPosition = {_rectArea->rect.anchoredPosition.x, _rectArea->rect.anchoredPosition.y, 0.0f};
}

// Enabling only snaps to the finished look; the animation plays when StartAnimating() is called.
void Animate::onEnable() { ResetBackToDefaults(); }

// An animation cut short by hiding the object does not resume, and its finish action does not
// fire.
void Animate::onDisable() { _isAnimating = false; }

void Animate::ResetBackToDefaults() { UpdateAnimatedValues(1.0f, nullptr, nullptr, nullptr); }

void Animate::StartAnimating() {
    _t = 0.0f;
    _isAnimating = true;
    // Applies the curves' starting values at once instead of leaving the finished look up until
    // the next update.
    Step(0.0f);
}

void Animate::update() {
    if (_isAnimating) Step(MatchHandle::deltaTime());
}

void Animate::Step(float dt) {
    _t += std::min(dt, kMaxStep);
    // With a duration of 0.5 and 0.2 elapsed, u is 0.4. A duration of zero or less goes straight
    // to 1, avoiding the division.
    const float u = timeToAnimateIn > 0.0f ? std::clamp(_t / timeToAnimateIn, 0.0f, 1.0f) : 1.0f;
    UpdateAnimatedValues(u, &scaleCurve, &alphaCurve, &positionCurve);
    // The comparison is strict: at exactly the full duration the end values are written, but
    // finishing waits for a later step. A zero duration therefore finishes in an update, not
    // inside StartAnimating().
    if (_t > timeToAnimateIn) {
        // Cleared before the action runs, so a handler that restarts the animation is not
        // overridden.
        _isAnimating = false;
        actionOnFinishedAnimation.invoke(gameObject());
        if (setInActiveOnFinish) gameObject().setActive(false);
    }
}

void Animate::UpdateAnimatedValues(float u, const InterfaceCurve* scale, const InterfaceCurve* alpha,
                                   const InterfaceCurve* position) {
    // A missing curve stands for the constant 1: the values at the end of an animation.
    const float c = scale ? scale->Evaluate(u) : 1.0f;
    if (_rectArea) _rectArea->rect.localScale = {c, c};
    else transform().setLocalScale({c, c, c});
    const float a = alpha ? alpha->Evaluate(u) : 1.0f;
    if (_canvasGroup) _canvasGroup->alpha = a;
    if (_renderer) _renderer->color.a = a;
    // Compares the squared length, so an offset shorter than about 0.00001 counts as none and the
    // widget's position is left alone.
    const float squared = anchorOffset.x * anchorOffset.x + anchorOffset.y * anchorOffset.y;
    if (squared >= 1e-10f && _rectArea) {
        const float p = position ? position->Evaluate(u) : 1.0f;
        // A curve value of 0 puts the widget at the full offset and 1 at rest: with an x offset of
        // 100, a value of 0.25 leaves it 75 away.
        _rectArea->rect.anchoredPosition = {originalPosition.x + anchorOffset.x * (1.0f - p),
                                            originalPosition.y + anchorOffset.y * (1.0f - p)};
    }
}

// Replaces the base version, so the snap to the finished look is skipped.
void AnimateOnEnable::onEnable() { StartAnimating(); }

// ------------------------------------------------------------------- AnimateAfterLoad

void AnimateAfterLoad::onEnable() {
    if (auto* animator = getComponent<engine::Animator>()) animator->setEnabled(false);
}

void AnimateAfterLoad::update() {
    // There is no once-only flag: while this component updates, an animator switched off elsewhere
    // is switched on again.
    if (auto* animator = getComponent<engine::Animator>(); animator && !animator->enabled()) animator->setEnabled(true);
}

// ------------------------------------------------------------------- EaseUI

void EaseUI::awake() {
    rect = FindTargetWidget(*this, target);
    if (rect) originalPosition = rect->rect.anchoredPosition;
}

void EaseUI::onEnable() {
    // Set from the stored rest position, so enabling the object repeatedly does not add up
    // offsets.
    if (rect) rect->rect.anchoredPosition = originalPosition + moveFromOffset;
}

// ------------------------------------------------------------------- FadeOutIn

engine::ui::Widget* FadeOutIn::group() {
    // The object's own canvas wins; otherwise the first direct child with one is used. The lookup
    // is repeated on each call, so no pointer is kept.
    if (auto* own = FindTargetWidget(*this, "")) return own;
    for (auto* child : gameObject().transform().children())
        if (auto* canvas = child->gameObject().getComponent<engine::ui::CanvasComponent>()) return &canvas->canvas();
    return nullptr;
}

float FadeOutIn::Alpha() const {
    auto* self = const_cast<FadeOutIn*>(this);
    auto* g = self->group();
    return g ? g->alpha : 0.0f;
}

void FadeOutIn::awake() {
    if (startAlpha < 0.0f) return;
    if (auto* g = group()) g->alpha = startAlpha;
}

void FadeOutIn::start() { engine::Object::dontDestroyOnLoad(&gameObject()); }

void FadeOutIn::StartFadeOut() { isFadingOut = true; }

void FadeOutIn::FadeIn() {
    // Covers 3 % of the distance still left, so alpha goes 0, 0.03, 0.0591 and closes in on 1 over
    // repeated calls.
    if (auto* g = group()) g->alpha += (1.0f - g->alpha) * 0.03f;
}

void FadeOutIn::update() {
    if (!isFadingOut) return;
    auto* g = group();
    if (!g) return;
    // Takes 2 % of the current alpha per update, whatever the frame time. From 1 it needs 228
    // updates to drop below 0.01, about 3.8 s at 60 frames a second.
    g->alpha -= g->alpha * 0.02f;
    // Must stay the last statement, since this component goes with its object.
    if (g->alpha < 0.01f) engine::Object::destroyImmediate(&gameObject());
}

// ------------------------------------------------------------------- HideAfterAnimatingAway

void HideAfterAnimatingAway::start() {
    animator = getComponent<engine::Animator>();
    if (!objectToDisablePath.empty()) objectToDisable = FindSceneObject(*this, objectToDisablePath);
    if (!fadeAnimationPath.empty())
        if (auto* o = FindSceneObject(*this, fadeAnimationPath)) fadeAnimation = o->getComponent<engine::Animator>();
}

// Only starts the animations; the panel stays active until DisableMenu() is called.
void HideAfterAnimatingAway::CloseMenu() {
    if (animator) animator->Play("hide");
    if (fadeAnimation) fadeAnimation->Play("FadeAway");
}

void HideAfterAnimatingAway::DisableMenu() {
    if (objectToDisable) objectToDisable->setActive(false);
}

// ------------------------------------------------------------------- registration

void RegisterInterfaceAnimation() {
    auto& registry = engine::ComponentRegistry::instance();
    registry.add<Animate>("Animate")
        .field("target", &Animate::target)
        .field("timeToAnimateIn", &Animate::timeToAnimateIn)
        .field("scaleCurve", &Animate::scaleCurve)
        .field("alphaCurve", &Animate::alphaCurve)
        .field("positionCurve", &Animate::positionCurve)
        .field("anchorOffset", &Animate::anchorOffset)
        .field("setInActiveOnFinish", &Animate::setInActiveOnFinish)
        .field("actionOnFinishedAnimation", &Animate::actionOnFinishedAnimation)
        .method("StartAnimating", &Animate::StartAnimating)
        .method("ResetBackToDefaults", &Animate::ResetBackToDefaults);
    registry.add<AnimateOnEnable>("AnimateOnEnable").base<Animate>();
    registry.add<AnimateAfterLoad>("AnimateAfterLoad");
    registry.add<EaseUI>("EaseUI")
        .field("target", &EaseUI::target)
        .field("moveFromOffset", &EaseUI::moveFromOffset)
        .field("timeToInterpolateOver", &EaseUI::timeToInterpolateOver)
        .field("delay", &EaseUI::delay);
    registry.add<FadeOutIn>("FadeOutIn")
        .field("isFadingOut", &FadeOutIn::isFadingOut)
        .field("startAlpha", &FadeOutIn::startAlpha)
        .method("StartFadeOut", &FadeOutIn::StartFadeOut)
        .method("FadeIn", &FadeOutIn::FadeIn);
    // The scene data gives paths under these field names; start() resolves them into the pointers.
    registry.add<HideAfterAnimatingAway>("HideAfterAnimatingAway")
        .field("objectToDisable", &HideAfterAnimatingAway::objectToDisablePath)
        .field("fadeAnimation", &HideAfterAnimatingAway::fadeAnimationPath)
        .method("CloseMenu", &HideAfterAnimatingAway::CloseMenu)
        .method("DisableMenu", &HideAfterAnimatingAway::DisableMenu);
}

}  // namespace ardenfall
