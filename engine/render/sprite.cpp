/*
 * Makes sprites from whole textures and turns a sprite's pixel rectangle into a textured quad
 * around its pivot.
 */
#include "engine/render/sprite.h"

namespace engine {

Sprite Sprite::fromTexture(TextureId texture, Vec2 textureSize, Vec2 pivot, float ppu) {
    Sprite s;
    s.texture = texture;
    s.textureSize = textureSize;
    s.rect = {0, 0, textureSize.x, textureSize.y};
    s.pivot = pivot;
    s.pixelsPerUnit = ppu;
    return s;
}

Mesh Sprite::quad(Color color) const {
    Mesh m;
    Vec2 size = worldSize();
    // The pivot lands on the local origin: 100 by 50 pixels at 100 per unit with a centred pivot
    // puts min at (-0.5, -0.25).
    Vec2 min{-pivot.x * size.x, -pivot.y * size.y};
    float u0 = rect.x / textureSize.x, u1 = (rect.x + rect.w) / textureSize.x;
    float v0 = rect.y / textureSize.y, v1 = (rect.y + rect.h) / textureSize.y;
    // Bottom corners take v1, since texture rows count from the top while local y points up.
    m.addVertex(min, color, {u0, v1});
    m.addVertex({min.x + size.x, min.y}, color, {u1, v1});
    m.addVertex(min + size, color, {u1, v0});
    m.addVertex({min.x, min.y + size.y}, color, {u0, v0});
    m.addTriangle(0, 1, 2);
    m.addTriangle(0, 2, 3);
    return m;
}

}  // namespace engine
