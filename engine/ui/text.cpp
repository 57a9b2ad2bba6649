#include "engine/ui/text.h"

#include <cmath>

namespace engine::ui {

namespace {
TextStyle scaled(const TextStyle& s, Color color, float scale, float alpha) {
    TextStyle out = s;
    out.size = std::max(1, int(std::lround(s.size * scale)));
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
    TextLayout layout = layoutText(ctx.font, text, st, box);
    // Colours from markup come at their own alpha; the label's fade and the group alpha apply too.
    for (auto& g : layout.glyphs)
        if (g.color != st.color) g.color.a *= color.a * ctx.alpha;
    Vec2 topLeft = ctx.toPixels({r.x, r.yMax()});
    for (auto& piece : ctx.glyphs.build(ctx.font, layout, st, {std::round(topLeft.x), std::round(topLeft.y)}))
        ctx.batcher.add(piece.texture, BlendMode::Alpha, piece.mesh.vertices, piece.mesh.indices);
}

Vec2 Text::preferredSize(const Font& font, float scale) const {
    TextStyle st = scaled(style, color, scale, 1);
    TextLayout layout = layoutText(font, text, st, {0, 0});
    return layout.size / scale;
}

}  // namespace engine::ui
