/*
 * Converts between world units and target pixels for a 2D view, and ties that view to its object
 * and the world's render system. The conversions rest on the pixel rectangle, which follows the
 * target size last set, so that size must be current before mapping. One scale, taken from the
 * height, serves both axes.
 */
#include "engine/render/camera.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {

Camera::~Camera() = default;

Camera* Camera::main() {
    World* w = World::currentOrNull();
    RenderSystem* system = w ? RenderSystem::of(*w) : nullptr;
    return system ? system->mainCamera() : nullptr;
}

void Camera::syncPosition() {
    // A camera never enabled as a component keeps the position set by hand; disabling does not
    // clear the flag.
    if (!onObject_) return;
    Vec3 p = transform().position();
    position = {p.x, p.y};
}

void Camera::onEnable() {
    onObject_ = true;
    if (RenderSystem* system = RenderSystem::of(world())) system->addCamera(*this);
}

void Camera::onDisable() {
    if (RenderSystem* system = RenderSystem::of(world())) system->removeCamera(*this);
}

Rect Camera::pixelRect() const {
    float w = viewport.w * targetSize_.x, h = viewport.h * targetSize_.y;
    float x = viewport.x * targetSize_.x;
    // Flips the bottom-left viewport to a top-left origin: y 0.5 with h 0.5 on 720 pixels gives 0,
    // the upper half.
    float y = (1.0f - viewport.y - viewport.h) * targetSize_.y;
    return {x, y, w, h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.h > 0 ? r.w / r.h : 1.0f;
}

float Camera::unitsPerPixel() const {
    Rect r = pixelRect();
    // Size 5 over 720 pixels gives 10 / 720, about 0.014; the fallback of 1 avoids dividing by
    // zero.
    return r.h > 0 ? visibleHeight() / r.h : 1.0f;
}

Bounds Camera::visibleBounds() const {
    Bounds b;
    Vec2 half{visibleWidth() * 0.5f, orthographicSize};
    b.add(position - half);
    b.add(position + half);
    return b;
}

Vec2 Camera::worldToScreen(Vec2 world) const {
    Rect r = pixelRect();
    float ppu = 1.0f / unitsPerPixel();
    return {r.x + r.w * 0.5f + (world.x - position.x) * ppu, r.y + r.h * 0.5f - (world.y - position.y) * ppu};
}

Vec2 Camera::screenToWorld(Vec2 screen) const {
    Rect r = pixelRect();
    float upp = unitsPerPixel();
    return {position.x + (screen.x - r.x - r.w * 0.5f) * upp, position.y - (screen.y - r.y - r.h * 0.5f) * upp};
}

Vec2 Camera::worldToScreenBottomLeft(Vec2 world) const {
    Vec2 s = worldToScreen(world);
    return {s.x, targetSize_.y - s.y};
}

Vec2 Camera::screenBottomLeftToWorld(Vec2 screen) const {
    return screenToWorld({screen.x, targetSize_.y - screen.y});
}

}  // namespace engine
