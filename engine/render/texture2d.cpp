/*
 * Keeps a CPU image beside a device texture: readPixels() changes only the image, and apply() must
 * follow before the device sees the change.
 */
#include "engine/render/texture2d.h"

#include <algorithm>
#include <cstring>

namespace engine {

Texture2D::Texture2D(RenderDevice& device, Image pixels) : device_(device), pixels_(std::move(pixels)) {
    id_ = device_.createTexture(pixels_);
}

Texture2D::~Texture2D() {
    if (id_ != kNoTexture) device_.destroyTexture(id_);
}

void Texture2D::readPixels(RectI rect, int x, int y) {
    const Image read = device_.readPixels(rect);
    // Clips to the right and bottom edges: 32 columns read to x = 90 of a 100-wide image copy 10.
    const int w = std::min(read.width, pixels_.width - x);
    const int h = std::min(read.height, pixels_.height - y);
    if (x < 0 || y < 0 || w <= 0 || h <= 0) return;
    for (int row = 0; row < h; ++row)
        std::memcpy(pixels_.pixel(x, y + row), read.pixel(0, row), std::size_t(w) * 4);
}

void Texture2D::apply() { device_.updateTexture(id_, pixels_); }

}  // namespace engine
