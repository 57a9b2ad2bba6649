#pragma once
// Base of everything the 2D renderer draws in the world: sprites, vector shapes, lines,
// particles, world-space text. A renderer gives its triangles in local space; the render
// world places, sorts, colours and batches them.
//
// A renderer is an engine component: on an object it follows the object's transform
// (position, z, angle, scale) and joins the world's render system while enabled. It can
// also be used on its own (tests, tools): then `placement` is set directly and it is
// added to a RenderWorld by hand.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/vec3.h"
#include "engine/render/fwd.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sorting.h"
#include "engine/render/transform2d.h"

namespace engine {

// Turns a renderer's object placement into what the 2D renderer draws: a layer that shows
// its objects through a camera of its own (a perspective map, a parallax band) installs one
// on the renderers it draws. Not owned by the renderer; it must outlive their use of it.
class PlacementProjection {
public:
    virtual ~PlacementProjection() = default;
    // `flat` holds the object's placement as the 2D renderer reads it; the world position is
    // the object's full one, its z included.
    virtual void project(Vec3 worldPosition, Transform2D& flat) const = 0;
};

class Renderer : public Component {
public:
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Drawn at all (besides the component being enabled and its object active).
    bool visible = true;
    // World placement; copied from the object's transform each frame when on an object.
    Transform2D placement;
    Color color = Color::white();
    MaterialProperties properties;
    BlendMode blend = BlendMode::Alpha;
    // When set, applied to the placement copied from the object (see PlacementProjection).
    const PlacementProjection* projection = nullptr;

    // Part of a still backdrop (a battlefield's painted layers): while the first renderers
    // drawn are backdrop ones drawing exactly as in the frame before, the render world
    // draws them once into a picture and copies that instead.
    bool backdrop = false;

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

    SortKey sortKey() const { return {sortingLayer_, sortingOrder, placement.z, sequence_}; }

    // Whether some camera drew it in the last rendered frame (culling result): effects
    // and skeletons skip work while nobody sees them.
    bool isVisible() const;

    // Copies the object's transform into `placement` (no-op when not on an object).
    void syncPlacement();
    bool onObject() const { return onObject_; }

    void onEnable() override;
    void onDisable() override;

protected:
    Renderer() = default;

private:
    friend class RenderWorld;
    std::string sortingLayerName_ = "Default";
    int sortingLayer_ = SortingLayers::global().indexOf("Default");
    uint64_t sequence_ = 0;
    RenderWorld* world_ = nullptr;
    uint64_t drawnFrame_ = 0;
    bool onObject_ = false;
};

}  // namespace engine
