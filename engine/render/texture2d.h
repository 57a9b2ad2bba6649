#pragma once
// A texture with its pixels kept on the CPU side, so game code can read and change them
// (screenshots, captions written onto them) and upload the result with apply().
#include <memory>

#include "engine/render/image.h"
#include "engine/render/render_device.h"

namespace engine {

class Texture2D {
public:
    // Uploads `pixels` to the device (which must outlive the texture).
    Texture2D(RenderDevice& device, Image pixels);
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    int width() const { return pixels_.width; }
    int height() const { return pixels_.height; }
    TextureId id() const { return id_; }
    const Image& pixels() const { return pixels_; }
    Image& pixels() { return pixels_; }

    // Copies `rect` of the device's current render target into the pixels at (x, y);
    // what falls outside the texture is dropped.
    void readPixels(RectI rect, int x, int y);
    // Uploads the pixels.
    void apply();

private:
    RenderDevice& device_;
    Image pixels_;
    TextureId id_ = kNoTexture;
};

}  // namespace engine
