/*
 * Turns pointer input into taps on map objects and sideways movement of the camera. Both
 * components poll the current input each frame and share the static dragging flag: the camera's
 * update sets it once the pointer has moved past slop, and the tap targets stay silent while it is
 * set. The flag outlasts the release by one update, so letting go after a drag does not also press
 * a button.
 */
#include "frontend/campaign_map/map_widgets.h"

#include <algorithm>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace ardenfall {
namespace {

// The pointer released this frame, where (input's bottom-left pixels), or nothing.
const engine::Pointer* Released(const std::vector<engine::Pointer>& pointers) {
    for (const engine::Pointer& p : pointers)
        if (p.releasedThisFrame) return &p;
    return nullptr;
}

}  // namespace

void MapPointButton::update() {
    engine::Input* input = engine::Input::current();
    engine::Camera* camera = engine::Camera::main();
    if (!input || !camera || !onClick || MapCameraDrag::dragging) return;
    const std::vector<engine::Pointer> pointers = input->pointers();
    const engine::Pointer* up = Released(pointers);
    if (!up) return;
    // The release arrives in screen pixels while radius is in world units, so it is converted
    // through the main camera before the distance is measured, on x and y only.
    const engine::Vec2 at = camera->screenBottomLeftToWorld(up->position);
    const engine::Vec3 me = transform().position();
    if ((at - engine::Vec2{me.x, me.y}).length() <= radius) onClick();
}

void MapPointButton::registerComponent() {
    engine::ComponentRegistry::instance().add<MapPointButton>("MapPointButton").field("radius", &MapPointButton::radius);
}

void MapCameraDrag::follow(float x) {
    engine::Vec3 p = transform().position();
    // std::clamp needs its low bound not above its high one. With maxX below minX the upper bound
    // becomes minX, which pins the camera there.
    p.x = std::clamp(x, minX, std::max(minX, maxX));
    transform().setPosition(p);
}

void MapCameraDrag::update() {
    engine::Input* input = engine::Input::current();
    engine::Camera* camera = getComponent<engine::Camera>();
    if (!input || !camera) return;
    const std::vector<engine::Pointer> pointers = input->pointers();
    const engine::Pointer* pointer = pointers.empty() ? nullptr : &pointers.front();
    if (!pointer || (!pointer->pressed && !pointer->releasedThisFrame)) {
        held_ = false;
        dragging = false;
        return;
    }
    // A held pointer not yet tracked counts as a fresh press, so movement is measured from here
    // and not from a stale position.
    if (pointer->pressedThisFrame || !held_) {
        held_ = true;
        dragging = false;
        start_ = last_ = pointer->position;
        return;
    }
    if (!dragging && (pointer->position - start_).length() > slop) {
        dragging = true;
        last_ = start_;  // the map catches up with the finger from where it went down
    }
    if (dragging) {
        // The camera moves against the finger so the map follows it: 15 pixels to the right shift
        // the camera left by 15 times unitsPerPixel.
        const float dx = (pointer->position.x - last_.x) * camera->unitsPerPixel();
        follow(transform().position().x - dx);
    }
    last_ = pointer->position;
    // A release ends the drag after the buttons of this frame have read it.
    if (pointer->releasedThisFrame) held_ = false;
}

void MapCameraDrag::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<MapCameraDrag>("MapCameraDrag")
        .field("minX", &MapCameraDrag::minX)
        .field("maxX", &MapCameraDrag::maxX)
        .field("slop", &MapCameraDrag::slop);
}

}  // namespace ardenfall
