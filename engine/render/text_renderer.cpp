/*
 * Builds a label's mesh on demand. mesh() first secures a font and glyph cache through
 * resolveFont(), returns the stored mesh while the inputs it compares are unchanged, and otherwise
 * runs layout, glyph building and a conversion from pixels to world units. mesh_ and texture_ are
 * refreshed in the same pass, so texture() matches the text only after mesh() has run.
 */
#include "engine/render/text_renderer.h"

#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {

bool TextRenderer::resolveFont() {
    // A pair given through setFont() wins over the world's render system; with just one of the two
    // set, both are replaced from there.
    if (font_ && glyphs_) return true;
    if (!onObject()) return false;
    RenderSystem* system = RenderSystem::of(world());
    if (!system) return false;
    font_ = &system->font();
    glyphs_ = &system->glyphs();
    return true;
}

const Mesh& TextRenderer::mesh() {
    if (!resolveFont()) {
        mesh_.clear();
        return mesh_;
    }
    bool same = builtText_ == text && builtSize_ == style.size && builtOutline_ == style.outline &&
                builtColor_ == style.color && builtPpu_ == pixelsPerUnit && builtPivot_ == pivot && builtBox_ == boxSize;
    if (same) return mesh_;
    builtText_ = text;
    builtSize_ = style.size;
    builtOutline_ = style.outline;
    builtColor_ = style.color;
    builtPpu_ = pixelsPerUnit;
    builtPivot_ = pivot;
    builtBox_ = boxSize;

    // Both are reset before the early returns below, so text that yields no glyphs leaves an empty
    // mesh with no texture.
    mesh_.clear();
    texture_ = kNoTexture;
    if (text.empty() || pixelsPerUnit <= 0) return mesh_;
    TextLayout layout = layoutText(*font_, text, style, boxSize);
    // An axis without a box size takes the extent of the text, so the pivot then refers to the
    // text itself.
    Vec2 box{boxSize.x > 0 ? boxSize.x : layout.size.x, boxSize.y > 0 ? boxSize.y : layout.size.y};
    auto pieces = glyphs_->build(*font_, layout, style, {0, 0});
    if (pieces.empty()) return mesh_;
    // Labels fit one atlas page in practice; later pages would need a second draw.
    texture_ = pieces.front().texture;
    mesh_ = std::move(pieces.front().mesh);
    // With a 200x50 box, a centred pivot and 100 pixels per unit, pixel (0, 0) lands at (-1, 0.25)
    // and (200, 50) at (1, -0.25).
    for (Vertex& v : mesh_.vertices) {
        // Pixels (y down, from the box's top-left) to world units about the pivot (y up).
        v.position = {(v.position.x - pivot.x * box.x) / pixelsPerUnit, ((1 - pivot.y) * box.y - v.position.y) / pixelsPerUnit};
    }
    return mesh_;
}

}  // namespace engine
