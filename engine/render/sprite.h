#pragma once
// A picture cut from a texture: the rectangle in texture pixels (top-left origin), the
// pivot (0..1 of the rectangle, (0, 0) bottom-left) and how many pixels make a world unit.
#include <string>

#include "engine/render/mesh.h"
#include "engine/render/render_device.h"

namespace engine {

struct Sprite {
    std::string name;
    TextureId texture = kNoTexture;
    Vec2 textureSize{1, 1};
    Rect rect{0, 0, 1, 1};
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    // The whole texture, as a sprite made at runtime from a texture rect and a pivot.
    static Sprite fromTexture(TextureId texture, Vec2 textureSize, Vec2 pivot = {0.5f, 0.5f}, float ppu = 100.0f);

    Vec2 worldSize() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
    // A quad in local world units about the pivot with the rectangle's uvs.
    Mesh quad(Color color = Color::white()) const;
};

}  // namespace engine
