#pragma once
// Draws vector shapes tessellated once (setShapes); only placement and colour change per frame.
#include <span>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/vector_shape.h"

namespace engine {

class ShapeRenderer : public Renderer {
public:
    void setMesh(Mesh mesh) { mesh_ = std::move(mesh); }
    void setShapes(std::span<const ShapeSpec> shapes);
    void addShape(const ShapeSpec& shape) { mesh_.append(tessellate(shape)); }
    const Mesh& mesh() override { return mesh_; }

private:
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
