/*
 * Draws a label, redoing only the work its inputs call for. The layout is kept in shaped_ until
 * the text, font, pixel style or pixel box changes; the quads built from it last until the glyph
 * cache's serial or the origin changes as well. scaled() gives draw() and preferredSize() the same
 * conversion to pixels, so measured and drawn sizes round alike.
 */
#include "engine/ui/text.h"

#include <cmath>

namespace engine::ui {

namespace {
TextStyle scaled(const TextStyle& s, Color color, float scale, float alpha) {
    TextStyle out = s;
    out.size = std::max(1, int(std::lround(s.size * scale)));
    // A thin outline survives scaling down: 1 at scale 0.3 rounds to 0 and is raised to 1, while 0
    // stays 0.
    out.outline = s.outline > 0 ? std::max(1, int(std::lround(s.outline * scale))) : 0;
    out.color = color.withAlpha(color.a * alpha);
    out.outlineColor = s.outlineColor.withAlpha(s.outlineColor.a * alpha);
    return out;
}
}  // namespace

void Text::draw(DrawContext& ctx) {
    if (text.empty()) return;
    Rect r = canvasRect();
    TextStyle st = scaled(style, color, ctx.scale, ctx.alpha);
    Vec2 box{r.w * ctx.scale, r.h * ctx.scale};
    Shaped& s = shaped_;
    const bool sameLayout = s.font == ctx.font.id() && s.box == box && s.style == st && s.text == text;
    if (!sameLayout) {
        s.layout = layoutText(ctx.font, text, st, box);
        // Colours from markup come at their own alpha; the label's fade and the group alpha apply too.
        for (auto& g : s.layout.glyphs)
            if (g.color != st.color) g.color.a *= color.a * ctx.alpha;
        s.font = ctx.font.id();
        s.text = text;
        s.style = st;
        s.box = box;
        // A new layout makes the old quads stale; clearing the serial they were built with is what
        // triggers the rebuild below.
        s.glyphs = 0;
    }
    Vec2 topLeft = ctx.toPixels({r.x, r.yMax()});
    const Vec2 origin{std::round(topLeft.x), std::round(topLeft.y)};
    if (s.glyphs != ctx.glyphs.serial() || s.origin != origin) {
        s.meshes = ctx.glyphs.build(ctx.font, s.layout, st, origin);
        s.glyphs = ctx.glyphs.serial();
        s.origin = origin;
    }
    for (auto& piece : s.meshes)
        ctx.batcher.add(piece.texture, BlendMode::Alpha, piece.mesh.vertices, piece.mesh.indices);
}

Vec2 Text::preferredSize(const Font& font, float scale) const {
    TextStyle st = scaled(style, color, scale, 1);
    TextLayout layout = layoutText(font, text, st, {0, 0});
    // Measured in pixels, returned in canvas units: 90 pixels at scale 1.5 is 60.
    return layout.size / scale;
}

}  // namespace engine::ui
