/*
 * Hands out font ids and implements the box font, whose measures follow from the pixel size and
 * the kind of character.
 */
#include "engine/render/font.h"

#include <atomic>

namespace engine {

namespace {
// Atomic, so fonts constructed on different threads still get distinct ids.
std::atomic<int> nextFontId{1};
}

Font::Font() : id_(nextFontId++) {}

bool isWideCodepoint(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

int BoxFont::lineHeight(int pixelSize) const { return pixelSize + pixelSize / 4; }

GlyphMetrics BoxFont::metrics(char32_t c, int pixelSize) const {
    if (c == U' ') return {pixelSize / 3};
    // At size 16 a wide character advances 16, a narrow one 9 and a space 5.
    return {isWideCodepoint(c) ? pixelSize : pixelSize / 2 + 1};
}

GlyphBitmap BoxFont::render(char32_t c, int pixelSize, int outline) const {
    GlyphBitmap g;
    // One pixel less than the advance leaves a gap between neighbouring boxes.
    int w = metrics(c, pixelSize).advance - 1, h = pixelSize;
    if (c == U' ' || w <= 0) return g;
    g.image = Image(w + 2 * outline, h + 2 * outline, Color::clear());
    for (int y = 0; y < g.image.height; ++y)
        for (int x = 0; x < g.image.width; ++x) g.image.setPixel(x, y, Color::white());
    // Shifts back by the outline so the grown box surrounds the plain one evenly.
    g.offsetX = -outline;
    g.offsetY = pixelSize / 8 - outline;
    return g;
}

}  // namespace engine
