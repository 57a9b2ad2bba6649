#pragma once
// Root of an interface: scales from a reference resolution to the screen, lays its
// elements out, draws them over the world and finds what a pointer is over.
#include <vector>

#include "engine/render/render_device.h"
#include "engine/ui/widget.h"

namespace engine::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Widget {
public:
    explicit Canvas(std::string name = "Canvas") : Widget(std::move(name)) {}

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280, 720};
    // 0 matches the width, 1 the height, in between blends them (log-space, as is usual).
    float matchWidthOrHeight = 0.5f;
    // ConstantPixelSize: the scale itself.
    float constantScaleFactor = 1.0f;
    // Canvases draw in ascending order; the higher one gets the pointer first.
    int sortingOrder = 0;
    // Draw into this off-screen target instead of the screen (layouts rendered into a
    // texture, such as a caption over a screenshot). Such canvases take no pointers.
    TextureId targetTexture = kNoTexture;

    void setScreenSize(Vec2 pixels) { screen_ = pixels; }
    Vec2 screenSize() const { return screen_; }
    float scaleFactor() const;
    // Canvas units per screen pixel.
    float unitsPerPixel() const { return 1.0f / scaleFactor(); }
    // The canvas in its own units.
    Rect canvasArea() const;

    // Lays out every element for the current screen size.
    void layoutAll();
    void updateAll(float unscaledDt);
    void render(RenderDevice& device, const Font& font, GlyphCache& glyphs);

    // Raycast targets under a screen point (bottom-left origin), topmost first; stops after
    // the first one (it blocks the rest) unless `all` asks for every hit.
    std::vector<Widget*> raycast(Vec2 screenPoint, bool all = false);

    // Screen point to canvas units.
    Vec2 screenToCanvas(Vec2 screenPoint) const { return screenPoint * unitsPerPixel(); }

private:
    Vec2 screen_{1280, 720};
};

}  // namespace engine::ui
