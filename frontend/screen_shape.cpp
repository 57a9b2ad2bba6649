/*
 * Fits objects, canvases and the camera to the shape of the screen, and shows or hides objects by
 * aspect ratio or language. Several components poll in update, so a resized window or a changed
 * language is picked up without an event. The arithmetic sits in functions that take plain
 * numbers, such as ScaleFor and FieldOfViewFor; start and update feed them the live values and
 * write the results to the transform, camera, canvas or panel. The remaining components act once
 * in start or are empty types that exist for their registered name.
 */
#include "frontend/screen_shape.h"

#include <algorithm>
#include <cmath>

#include "battle/core/field/render_layer.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/widget.h"
#include "frontend/interface_animation.h"
#include "platform/loc/localizer.h"

namespace ardenfall {

namespace {
constexpr float kPi = 3.14159265358979f;
// Overwrites the local scale on all three axes, so a scale set on the object beforehand is lost.
void ScaleObject(engine::Component& c, float s) { c.transform().setLocalScale({s, s, s}); }
}  // namespace

float MainCameraAspect() {
    // Without a main camera the aspect reads as 16:9, about 1.78, so callers get a usable number
    // and need no check of their own.
    const engine::Camera* camera = engine::Camera::main();
    return camera ? camera->aspect() : 16.0f / 9.0f;
}

// ------------------------------------------------------------------- aspect scaler

float AspectRatioScaler::ScaleFor(float aspect) const {
    // The last group whose minimum lies below the aspect wins, so groups belong in ascending
    // order. With minimums 1.3 and 1.7 and scales 0.8 and 0.9, an aspect of 1.5 gives 0.8 and 1.78
    // gives 0.9. At exactly 1.3 no group matches and the scale stays 1.
    float s = 1;
    for (const auto& g : groups)
        if (g.min < aspect) s = g.scale;
    return s;
}

void AspectRatioScaler::Step() { ScaleObject(*this, ScaleFor(MainCameraAspect())); }

void AspectRatioScaler::start() {
    // Pairs the two lists by position, and only if no groups were set directly. Entries beyond the
    // shorter list are ignored: three minimums with two scales make two groups.
    if (groups.empty())
        for (std::size_t i = 0; i < groupMins.size() && i < groupScales.size(); ++i) groups.push_back({groupMins[i], groupScales[i]});
    Step();
}

void AspectRatioScaler::update() { Step(); }

// ------------------------------------------------------------------- aspect disabler

bool AspectRatioDisabler::Shown(float aspect, float ratio, bool ifLessThan) {
    // Both comparisons are strict, so an aspect equal to the ratio hides the target in either
    // mode.
    return ifLessThan ? aspect < ratio : aspect > ratio;
}

void AspectRatioDisabler::start() {
    // A target set directly takes precedence over the path.
    if (!target && !targetPath.empty()) target = FindSceneObject(*this, targetPath);
}

void AspectRatioDisabler::update() {
    if (!target) return;
    const bool shown = Shown(MainCameraAspect(), aspectRatio, ifLessThan);
    // Acts only on a change, so setActive is not called every frame.
    if (target->activeSelf() != shown) target->setActive(shown);
}

// ------------------------------------------------------------------- constant width

float CameraSetConstantWidth::FieldOfViewFor(float aspect) const {
    // Blends linearly between the two angles and holds the end values outside the range. For
    // aspects 1 to 2 and angles 40 to 60, an aspect of 1.5 gives 50 and an aspect of 3 gives 60.
    // An empty range gives the minimum angle instead of dividing by zero.
    const float span = aspectRatioMax - aspectRatioMin;
    const float t = span == 0 ? 0.0f : std::clamp((aspect - aspectRatioMin) / span, 0.0f, 1.0f);
    return fieldOfViewMin + (fieldOfViewMax - fieldOfViewMin) * t;
}

void CameraSetConstantWidth::start() { update(); }

void CameraSetConstantWidth::update() {
    engine::Camera* camera = engine::Camera::main();
    fieldOfView = FieldOfViewFor(MainCameraAspect());
    // Takes half the height that the angle spans at the reference distance: 90 degrees at distance
    // 10 gives 10 * tan(45°) = 10. The angle is halved and converted to radians for std::tan.
    if (camera && referenceDistance > 0)
        camera->orthographicSize = referenceDistance * std::tan(fieldOfView * 0.5f * kPi / 180.0f);
}

// ------------------------------------------------------------------- physical size

float CanvasScalerPhysicalSizeModifier::ScaleFor(float widthPixels, float dpi) const {
    // No density or reference width reads as the reference size, not as a division by zero.
    float s = 1;
    // Pixels over density gives inches, which are compared with the reference width: 1080 pixels
    // at 360 dpi are 3 inches, and around a reference of 2 that gives 1.5.
    if (dpi > 0 && normalizeAroundWidthInInches > 0) s = widthPixels / dpi / normalizeAroundWidthInInches;
    // The bounds apply before the modifier, so the result can lie outside them: 1.5 capped at 1.2
    // with a modifier of 2 gives 2.4. std::clamp requires the lower bound not to exceed the upper
    // one.
    return std::clamp(s, scaleLowerBound, scaleUpperBound) * modifier;
}

void CanvasScalerPhysicalSizeModifier::awake() {
    auto* canvas = gameObject().getComponent<engine::ui::CanvasComponent>();
    // Stays null on an object without a canvas, and update then does nothing.
    canvasScaler = canvas ? &canvas->canvas() : nullptr;
}

void CanvasScalerPhysicalSizeModifier::update() {
    if (!canvasScaler) return;
    // Mode and factor are written together on every update, so a value set elsewhere lasts only
    // until the next one.
    canvasScaler->scaleMode = engine::ui::ScaleMode::ConstantPixelSize;
    canvasScaler->constantScaleFactor = ScaleFor(float(engine::Screen::width()), engine::Screen::dpi());
}

// ------------------------------------------------------------------- rect scaler

float RectScaler::ScaleFor(float aspect) const {
    const float d = aspect - baseAspectRatio;
    // With a base aspect of 1 and an aspect of 1.5, `d` is 0.5, so x is 2, or 0.5 when inverted.
    // At the base aspect itself the quotient is infinite, and with a positive factor and exponent
    // the cap below turns that into maxScale.
    const float x = invert ? d : 1.0f / d;
    float s = baseScale + std::pow(scalingFactor * x, exponent);
    // A negative base under a fractional power has no real value: keep the base scale.
    if (std::isnan(s)) s = baseScale;
    return std::min(maxScale, s);
}

void RectScaler::update() {
    // Without a main camera the scale is left as it is, rather than computed from the 16:9
    // fallback.
    if (!engine::Camera::main()) return;
    ScaleObject(*this, ScaleFor(MainCameraAspect()));
}

// ------------------------------------------------------------------- safe area

void SafeAreaRect::Refresh() {
    if (!Panel) return;
    engine::Rect area = engine::Screen::safeArea();
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    // With adjustY off the panel spans the full height, whatever the safe area cuts off at top or
    // bottom.
    if (!adjustY) {
        area.y = 0;
        area.h = h;
    }
    // Compares the area after the adjustment above, which is also the form that gets stored. A
    // screen without a size returns before the store, so a later update tries again and nothing is
    // divided by zero.
    if (area == LastSafeArea || w <= 0 || h <= 0) return;
    LastSafeArea = area;
    // Anchors are fractions of the screen: on a width of 2000, an area from x = 100 with width
    // 1800 gives 0.05 and 0.95.
    Panel->rect.anchorMin = {area.x / w, area.y / h};
    Panel->rect.anchorMax = {(area.x + area.w) / w, (area.y + area.h) / h};
}

void SafeAreaRect::start() {
    Panel = FindTargetWidget(*this, target);
    Refresh();
}

void SafeAreaRect::update() { Refresh(); }

// ------------------------------------------------------------------- depth, grass, language, platform

void SetRenderLayer::start() { RenderLayer::SetRenderLayer(&gameObject(), transform().position().y); }

void SetShaderObjectHeight::start() {
    if (auto* r = gameObject().getComponent<engine::Renderer>()) r->properties.setFloat(kGrassHeight, height);
}

void ShowOrHideEnglish::Apply(const std::string& languageName) {
    // Matches any language name that contains "English", in this exact case.
    if (languageName.find("English") != std::string::npos) {
        // Swaps only if the other object is visible at the moment. When both are hidden, for
        // example under an inactive parent, neither is touched, and after a swap further calls
        // change nothing.
        if (alternate && alternate->activeInHierarchy()) {
            if (english) english->setActive(true);
            alternate->setActive(false);
        }
    } else if (english && english->activeInHierarchy()) {
        if (alternate) alternate->setActive(true);
        english->setActive(false);
    }
}

void ShowOrHideEnglish::start() {
    // Objects set directly are kept; the paths only fill in the missing ones.
    if (!english && !englishPath.empty()) english = FindSceneObject(*this, englishPath);
    if (!alternate && !alternatePath.empty()) alternate = FindSceneObject(*this, alternatePath);
}

// Asks for the language every frame, so a switch made while the object is on screen takes effect
// at once.
void ShowOrHideEnglish::update() { Apply(platform::Localizer::global().currentLanguage()); }

void OnlyShowOnWebGL::start() { gameObject().setActive(false); }

namespace {
// Components kept so that scenes naming them load; they do nothing on our platforms.
class DontShowOnWebGL : public engine::Component {};
class DisableForAmazon : public engine::Component {};
class CameraFollowScrollRect : public engine::Component {};
class BuildStaticMesh : public engine::Component {};
class DisableACanvasGroupForWebGl : public engine::Component {};
class SetCanvasCameraToMain : public engine::Component {};
}  // namespace

// ------------------------------------------------------------------- registration

void RegisterScreenShape() {
    // The strings are the names that data uses and need not match the members: "target" of
    // AspectRatioDisabler and both ShowOrHideEnglish fields fill path strings, which start
    // resolves to objects.
    auto& registry = engine::ComponentRegistry::instance();
    registry.add<AspectRatioScaler>("AspectRatioScaler")
        .field("groupMins", &AspectRatioScaler::groupMins)
        .field("groupScales", &AspectRatioScaler::groupScales);
    registry.add<AspectRatioDisabler>("AspectRatioDisabler")
        .field("aspectRatio", &AspectRatioDisabler::aspectRatio)
        .field("target", &AspectRatioDisabler::targetPath)
        .field("ifLessThan", &AspectRatioDisabler::ifLessThan);
    registry.add<CameraSetConstantWidth>("CameraSetConstantWidth")
        .field("aspectRatioFactor", &CameraSetConstantWidth::aspectRatioFactor)
        .field("fieldOfViewMin", &CameraSetConstantWidth::fieldOfViewMin)
        .field("fieldOfViewMax", &CameraSetConstantWidth::fieldOfViewMax)
        .field("aspectRatioMin", &CameraSetConstantWidth::aspectRatioMin)
        .field("aspectRatioMax", &CameraSetConstantWidth::aspectRatioMax)
        .field("referenceDistance", &CameraSetConstantWidth::referenceDistance);
    registry.add<CanvasScalerPhysicalSizeModifier>("CanvasScalerPhysicalSizeModifier")
        .field("normalizeAroundWidthInInches", &CanvasScalerPhysicalSizeModifier::normalizeAroundWidthInInches)
        .field("modifier", &CanvasScalerPhysicalSizeModifier::modifier)
        .field("scaleLowerBound", &CanvasScalerPhysicalSizeModifier::scaleLowerBound)
        .field("scaleUpperBound", &CanvasScalerPhysicalSizeModifier::scaleUpperBound);
    registry.add<RectScaler>("RectScaler")
        .field("scalingFactor", &RectScaler::scalingFactor)
        .field("exponent", &RectScaler::exponent)
        .field("invert", &RectScaler::invert)
        .field("baseAspectRatio", &RectScaler::baseAspectRatio)
        .field("baseScale", &RectScaler::baseScale)
        .field("maxScale", &RectScaler::maxScale);
    registry.add<SafeAreaRect>("SafeAreaRect")
        .field("target", &SafeAreaRect::target)
        .field("adjustX", &SafeAreaRect::adjustX)
        .field("adjustY", &SafeAreaRect::adjustY);
    registry.add<SetRenderLayer>("SetRenderLayer");
    registry.add<SetShaderObjectHeight>("SetShaderObjectHeight").field("height", &SetShaderObjectHeight::height);
    registry.add<ShowOrHideEnglish>("ShowOrHideEnglish")
        .field("english", &ShowOrHideEnglish::englishPath)
        .field("alternate", &ShowOrHideEnglish::alternatePath);
    registry.add<OnlyShowOnWebGL>("OnlyShowOnWebGL");
    // The types from here on have no fields; registering the name is all they need.
    registry.add<DontShowOnWebGL>("DontShowOnWebGL");
    registry.add<DisableForAmazon>("DisableForAmazon");
    registry.add<CameraFollowScrollRect>("CameraFollowScrollRect");
    registry.add<BuildStaticMesh>("BuildStaticMesh");
    registry.add<DisableACanvasGroupForWebGl>("DisableACanvasGroupForWebGl");
    registry.add<SetCanvasCameraToMain>("SetCanvasCameraToMain");
}

}  // namespace ardenfall
