#pragma once
// The drawing backend behind every renderer: the SDL2 device draws to a window, the
// headless device rasterises in memory and records what it was asked. Renderers build
// triangles once and hand them over here in draw order; the batcher merges neighbours
// that share a texture into one call.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/render/color.h"
#include "engine/render/image.h"
#include "engine/render/vec2.h"

namespace engine {

// 0 is "no texture" (plain coloured triangles).
using TextureId = uint32_t;
constexpr TextureId kNoTexture = 0;

// One corner of a triangle in target pixels (origin top-left), with its colour and uv.
struct Vertex {
    Vec2 position;
    Color color;
    Vec2 uv;
};

// A texture load either gives a texture or names what went wrong; failures still give a
// usable placeholder texture so the game keeps running with a visible hole.
struct TextureLoad {
    TextureId texture = kNoTexture;
    bool ok = false;
    std::string error;
};

enum class BlendMode { Alpha, Additive };

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // Size in pixels of whatever is drawn to now (window or render target).
    virtual Vec2 targetSize() const = 0;

    virtual TextureId createTexture(const Image& pixels) = 0;
    virtual void updateTexture(TextureId texture, const Image& pixels) = 0;
    // Only `rect` of a texture of the same size as `pixels` (a glyph atlas that grew by a few
    // glyphs); other sizes replace the whole texture.
    virtual void updateTextureRect(TextureId texture, const Image& pixels, RectI rect) { updateTexture(texture, pixels); }
    // A PNG (or other format the backend reads). On failure: error naming the file and a placeholder.
    virtual TextureLoad loadTexture(const std::string& path) = 0;
    virtual Vec2 textureSize(TextureId texture) const = 0;
    virtual void destroyTexture(TextureId texture) = 0;

    // Off-screen targets are textures too, so a rendered target can be drawn like a sprite.
    virtual TextureId createRenderTarget(int width, int height) = 0;
    // kNoTexture returns to the window.
    virtual void setRenderTarget(TextureId target) = 0;
    virtual TextureId renderTarget() const = 0;

    virtual void clear(Color color) = 0;
    // Clip to a pixel rectangle of the current target (scroll views); nullopt removes it.
    virtual void setClip(std::optional<RectI> clip) = 0;
    virtual void setBlendMode(BlendMode mode) = 0;
    // Indexed triangles; indices index `vertices`.
    virtual void drawGeometry(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) = 0;
    // Still backdrops kept as pictures (render_world.h): whether this device does it, a
    // target for such a picture (in the format of the current target, so drawing into it
    // gives the very pixels drawing to the target would), and copying one unblended over the
    // whole current target. Devices that draw cheaply keep none.
    virtual bool keepsBackdrops() const { return false; }
    virtual TextureId createBackdropTarget(int width, int height) { return createRenderTarget(width, height); }
    virtual void copyWhole(TextureId texture) { (void)texture; }
    // Pixels of the current target inside `rect`.
    virtual Image readPixels(RectI rect) = 0;
    virtual void present() = 0;
};

}  // namespace engine
