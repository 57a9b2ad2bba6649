/*
 * Ties a renderer to its object's transform and to a render world. Enabling copies the placement
 * and joins the world's render system if there is one; disabling or destruction leaves it through
 * world_, which RenderWorld sets and clears.
 */
#include "engine/render/renderer.h"

#include <cmath>
#include <numbers>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"

namespace engine {

Renderer::~Renderer() {
    if (world_) world_->remove(*this);
}

void Renderer::setSortingLayer(std::string_view name) {
    sortingLayerName_ = std::string(name);
    sortingLayer_ = SortingLayers::global().indexOf(name);
}

// drawnFrame_ starts at 0 and the world's frames at 1, so a renderer not yet drawn reads as
// unseen.
bool Renderer::isVisible() const { return world_ && drawnFrame_ == world_->frame(); }

void Renderer::syncPlacement() {
    if (!onObject_) return;
    const Transform& t = transform();
    Vec3 p = t.position();
    Vec3 s = t.lossyScale();
    placement.position = {p.x, p.y};
    placement.z = p.z;
    placement.rotation = t.angleZ() * std::numbers::pi_v<float> / 180.0f;
    placement.scale = {s.x, s.y};
    // Runs last so that it can override the copied values, including the z used for sorting.
    if (projection) projection->project(p, placement);
}

void Renderer::onEnable() {
    onObject_ = true;
    syncPlacement();
    if (RenderSystem* system = RenderSystem::of(world())) system->renderWorld().add(*this);
}

void Renderer::onDisable() {
    if (world_) world_->remove(*this);
}

Bounds Renderer::worldBounds() {
    syncPlacement();
    Bounds b;
    const Mesh& m = mesh();
    float grow = materialGrowth(properties);
    for (const Vertex& v : m.vertices) {
        // World-space meshes take neither growth nor placement, as in RenderWorld::render().
        if (meshInWorldSpace()) b.add(v.position);
        else b.add(placement.apply(v.position * grow));
    }
    return b;
}

}  // namespace engine
