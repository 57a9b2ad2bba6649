#pragma once
// A label: rich text in the canvas's font, wrapped and aligned inside its rectangle.
// Font sizes are canvas units, so labels scale with the canvas.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/text_layout.h"
#include "engine/ui/widget.h"

namespace engine::ui {

class Text : public Graphic {
public:
    explicit Text(std::string name = "Text") : Graphic(std::move(name)) {}
    Text(std::string name, std::string text) : Graphic(std::move(name)), text(std::move(text)) {}

    std::string text;
    TextStyle style;

    void draw(DrawContext& ctx) override;
    // The laid-out size in canvas units at the given canvas scale.
    Vec2 preferredSize(const Font& font, float scale = 1) const;

private:
    // The last run drawn: its layout (for the same text, font, style and box) and its quads
    // (for the same place and glyph cache too), so an unchanged label costs a copy.
    struct Shaped {
        int font = -1;
        std::string text;
        TextStyle style;
        Vec2 box;
        TextLayout layout;
        std::uint64_t glyphs = 0;
        Vec2 origin;
        std::vector<GlyphCache::TextMesh> meshes;
    };
    Shaped shaped_;
};

}  // namespace engine::ui
