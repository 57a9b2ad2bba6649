#include "modes/campaign/sunset_sky.h"

#include <algorithm>

#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "startup/aa.h"

namespace ardenfall {

namespace {

engine::Transform* CameraTransform() {
    if (engine::Camera* view = engine::Camera::main()) return &view->transform();
    // Headless there is no render system to name the main camera: the battle camera's.
    const GameController* gc = GameController::Instance;
    if (gc && gc->gameCamera && gc->gameCamera->camera) return &gc->gameCamera->camera->transform();
    return nullptr;
}

}  // namespace

void SunsetSky::Load(std::shared_ptr<bool> alive) {
    auto arrived = [this, alive](std::shared_ptr<const engine::Template> found) {
        if (!alive || !*alive) return;
        if (!found) {
            engine::logger("battle")->warn("the level has no sun: {} did not load", kTemplate);
            return;
        }
        engine::Object& made = engine::Object::instantiate(*found, CameraTransform());
        made.setTag(kTag);
        for (engine::Renderer* r : made.getComponentsInChildren<engine::Renderer>()) r->setSortingLayer("Stage");
        sun = &made;
        originalSunPosition = made.transform().localPosition();
    };
    if (source) return source(kTemplate, std::move(arrived));
    AA::LoadAsset<engine::Template>(std::move(arrived), AA::ConvertAssetPath(kTemplate));
}

void SunsetSky::Destroy() {
    while (engine::Object* tagged = engine::Object::findWithTag(kTag)) engine::Object::destroyImmediate(tagged);
    sun = nullptr;
}

float SunsetSky::HeightAt(float startY, float setY, float elapsed, float dayLength) {
    const float share = dayLength > 0.0f ? std::clamp(elapsed / dayLength, 0.0f, 1.0f) : 1.0f;
    return startY + share * (setY - startY);
}

void SunsetSky::Place(float elapsed, float dayLength) {
    engine::Object* s = sun.get();
    if (!s) return;
    const engine::Vec3 o = originalSunPosition;
    s->transform().setLocalPosition({o.x, HeightAt(o.y, sunSetPositionY, elapsed, dayLength), o.z});
}

}  // namespace ardenfall
