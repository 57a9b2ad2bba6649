#pragma once
// A label: rich text in the canvas's font, wrapped and aligned inside its rectangle.
// Font sizes are canvas units, so labels scale with the canvas.
#include <string>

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
};

}  // namespace engine::ui
