/*
 * Builds meshes when shapes or a sprite are set, so mesh() only returns stored triangles while
 * drawing.
 */
#include "engine/render/shape_renderer.h"

namespace engine {

void ShapeRenderer::setShapes(std::vector<ShapeSpec> shapes) {
    shapes_ = std::move(shapes);
    mesh_.clear();
    for (const ShapeSpec& s : shapes_) mesh_.append(tessellate(s));
}

void SpriteRenderer::setSprite(const Sprite& sprite) {
    sprite_ = sprite;
    hasSprite_ = true;
    mesh_ = sprite.quad();
}

}  // namespace engine
