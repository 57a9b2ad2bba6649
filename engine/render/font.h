#pragma once
// A font as the text layout sees it: metrics and glyph pictures at a pixel size. The SDL
// backend reads TrueType files; BoxFont draws every glyph as a box, with fixed metrics,
// for headless runs and as the visible stand-in when a font file is missing.
#include <memory>
#include <optional>

#include "engine/render/image.h"

namespace engine {

struct GlyphMetrics {
    int advance = 0;
};

// A glyph picture: white with coverage in alpha (tinted when drawn). Its top-left sits at
// (pen x + offsetX, line top + offsetY).
struct GlyphBitmap {
    Image image;
    int offsetX = 0;
    int offsetY = 0;
};

class Font {
public:
    virtual ~Font() = default;
    virtual int lineHeight(int pixelSize) const = 0;
    virtual GlyphMetrics metrics(char32_t codepoint, int pixelSize) const = 0;
    // `outline` > 0: the glyph grown by that many pixels, drawn under the fill.
    virtual GlyphBitmap render(char32_t codepoint, int pixelSize, int outline) const = 0;
    // Identity for the glyph cache.
    virtual int id() const { return id_; }

protected:
    Font();

private:
    int id_;
};

class BoxFont : public Font {
public:
    int lineHeight(int pixelSize) const override;
    GlyphMetrics metrics(char32_t codepoint, int pixelSize) const override;
    GlyphBitmap render(char32_t codepoint, int pixelSize, int outline) const override;
};

// Wide (CJK) characters take a full em; BoxFont and line breaking both need to know.
bool isWideCodepoint(char32_t c);

}  // namespace engine
