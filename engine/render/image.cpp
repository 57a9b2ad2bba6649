/*
 * Fills, reads, writes and compares pixels held in one flat byte array. Colours become bytes on
 * the way in and are rebuilt from bytes on the way out, so what is read back has byte precision.
 * Single-pixel access goes through pixel(), so x and y must lie inside the image.
 */
#include "engine/render/image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine {

Image::Image(int w, int h, Color fill) : width(w), height(h), rgba(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0) * 4) {
    this->fill(fill);
}

void Image::fill(Color c) {
    const uint8_t px[4] = {Color::toByte(c.r), Color::toByte(c.g), Color::toByte(c.b), Color::toByte(c.a)};
    for (size_t i = 0; i < rgba.size(); i += 4) std::memcpy(&rgba[i], px, 4);
}

Color Image::colorAt(int x, int y) const {
    const uint8_t* p = pixel(x, y);
    return Color::fromBytes(p[0], p[1], p[2], p[3]);
}

void Image::setPixel(int x, int y, Color c) {
    uint8_t* p = pixel(x, y);
    p[0] = Color::toByte(c.r);
    p[1] = Color::toByte(c.g);
    p[2] = Color::toByte(c.b);
    p[3] = Color::toByte(c.a);
}

Image placeholderImage(int width, int height) {
    Image img(width, height);
    // The squares are 4 pixels wide: (0, 0) is magenta, (4, 0) black and (4, 4) magenta again.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            img.setPixel(x, y, ((x / 4 + y / 4) % 2) ? Color::black() : Color::magenta());
    return img;
}

ImageDifference compareImages(const Image& a, const Image& b, int tolerance) {
    ImageDifference d;
    if (a.width != b.width || a.height != b.height) {
        d.maxChannelDelta = 255;
        // The larger area counts: 4 x 4 against 2 x 10 reports 20.
        d.pixelsOverTolerance = std::max(a.width * a.height, b.width * b.height);
        return d;
    }
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
        d.maxChannelDelta = std::max(d.maxChannelDelta, worst);
        // The worst channel decides, so a pixel counts once however many channels differ.
        if (worst > tolerance) ++d.pixelsOverTolerance;
    }
    return d;
}

}  // namespace engine
