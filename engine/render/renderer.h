#pragma once
// Base of everything the 2D renderer draws in the world: sprites, vector shapes, lines,
// particles, world-space text. A renderer gives its triangles in local space; the render
// world places, sorts, colours and batches them.
#include <string>
#include <string_view>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sorting.h"
#include "engine/render/transform2d.h"

namespace engine {

class RenderWorld;

class Renderer {
public:
    virtual ~Renderer();
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool enabled = true;
    Transform2D transform;
    Color color = Color::white();
    MaterialProperties properties;
    BlendMode blend = BlendMode::Alpha;

    void setSortingLayer(std::string_view name);
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    int sortingLayer() const { return sortingLayer_; }
    int sortingOrder = 0;

    // Local triangles, in world units about the pivot; may be rebuilt on demand.
    virtual const Mesh& mesh() = 0;
    virtual TextureId texture() const { return kNoTexture; }
    // True when mesh() is already in world space (world-space particles and lines).
    virtual bool meshInWorldSpace() const { return false; }

    // World-space bounds of what it draws (empty when it draws nothing).
    Bounds worldBounds();

    SortKey sortKey() const { return {sortingLayer_, sortingOrder, transform.z, sequence_}; }

private:
    friend class RenderWorld;
    std::string sortingLayerName_ = "Default";
    int sortingLayer_ = SortingLayers::global().indexOf("Default");
    uint64_t sequence_ = 0;
    RenderWorld* world_ = nullptr;
};

}  // namespace engine
