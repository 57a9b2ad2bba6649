#pragma once
// Draws vector shapes tessellated once (setShapes); only placement and colour change per frame.
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/vector_shape.h"

namespace engine {

class ShapeRenderer : public Renderer {
public:
    // A ready mesh (the shape list is cleared: the mesh is all there is).
    void setMesh(Mesh mesh) {
        mesh_ = std::move(mesh);
        shapes_.clear();
    }
    void setShapes(std::vector<ShapeSpec> shapes);
    void addShape(const ShapeSpec& shape) {
        shapes_.push_back(shape);
        mesh_.append(tessellate(shape));
    }
    const std::vector<ShapeSpec>& shapes() const { return shapes_; }
    const Mesh& mesh() override { return mesh_; }

private:
    std::vector<ShapeSpec> shapes_;
    Mesh mesh_;
};

// Draws a sprite; sprite swap just replaces the quad.
class SpriteRenderer : public Renderer {
public:
    void setSprite(const Sprite& sprite);
    const Sprite& sprite() const { return sprite_; }
    bool hasSprite() const { return hasSprite_; }
    const Mesh& mesh() override { return mesh_; }
    TextureId texture() const override { return sprite_.texture; }

private:
    Sprite sprite_;
    bool hasSprite_ = false;
    Mesh mesh_;
};

}  // namespace engine
