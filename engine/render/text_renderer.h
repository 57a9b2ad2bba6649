#pragma once
// Text placed in the world (floating damage and heal numbers): laid out like a label,
// drawn with the glyph cache of the world's render system, sorted like any renderer.
// Font sizes are pixels at `pixelsPerUnit` pixels per world unit.
#include <string>

#include "engine/render/glyph_cache.h"
#include "engine/render/renderer.h"
#include "engine/render/text_layout.h"

namespace engine {

class TextRenderer : public Renderer {
public:
    std::string text;
    TextStyle style;
    float pixelsPerUnit = 100.0f;
    Vec2 pivot{0.5f, 0.5f};  // of the laid-out text's box
    Vec2 boxSize;            // pixels; width 0 = one line per paragraph, no wrapping

    // Where glyphs come from when not on an object of a world with a render system.
    void setFont(const Font* font, GlyphCache* glyphs) {
        font_ = font;
        glyphs_ = glyphs;
    }

    const Mesh& mesh() override;
    TextureId texture() const override { return texture_; }

private:
    bool resolveFont();

    const Font* font_ = nullptr;
    GlyphCache* glyphs_ = nullptr;
    Mesh mesh_;
    TextureId texture_ = kNoTexture;
    std::string builtText_;
    int builtSize_ = -1, builtOutline_ = -1;
    Color builtColor_;
    float builtPpu_ = 0;
    Vec2 builtPivot_, builtBox_;
};

}  // namespace engine
