#pragma once
// CPU-side RGBA8 pixels: texture uploads, read-backs and screenshot comparisons.
#include <cstdint>
#include <vector>

#include "engine/render/color.h"

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // row-major, top row first, 4 bytes per pixel

    Image() = default;
    Image(int w, int h, Color fill = Color::clear());

    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    Color colorAt(int x, int y) const;
    void setPixel(int x, int y, Color c);
    void fill(Color c);
};

// The stand-in for an image that failed to load: a magenta/black checker, impossible to miss.
Image placeholderImage(int width = 16, int height = 16);

// How two images of the same size differ: the largest channel difference and how many
// pixels differ by more than `tolerance` in any channel. Sizes that differ count every pixel.
struct ImageDifference {
    int maxChannelDelta = 0;
    int pixelsOverTolerance = 0;
};
ImageDifference compareImages(const Image& a, const Image& b, int tolerance);

}  // namespace engine
