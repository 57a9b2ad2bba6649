#include "engine/render/renderer.h"

#include "engine/render/render_world.h"

namespace engine {

Renderer::~Renderer() {
    if (world_) world_->remove(*this);
}

void Renderer::setSortingLayer(std::string_view name) {
    sortingLayerName_ = std::string(name);
    sortingLayer_ = SortingLayers::global().indexOf(name);
}

Bounds Renderer::worldBounds() {
    Bounds b;
    const Mesh& m = mesh();
    float grow = materialGrowth(properties);
    for (const Vertex& v : m.vertices) {
        if (meshInWorldSpace()) b.add(v.position);
        else b.add(transform.apply(v.position * grow));
    }
    return b;
}

}  // namespace engine
