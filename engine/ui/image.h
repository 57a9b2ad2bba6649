#pragma once
// A coloured rectangle or sprite, optionally filled only partly: horizontally, vertically
// or radially (progress bars, health bars, cooldown spinners).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/ui/widget.h"

namespace engine::ui {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// A copy of the shape in `color` behind it, shifted by (±x, ±y) canvas units: four copies
// make a rim (a highlight that pulses when code changes `distance` each frame).
struct Outline {
    bool enabled = false;
    Color color{0, 0, 0, 0.5f};
    Vec2 distance{1, -1};
};

class Image : public Graphic {
public:
    explicit Image(std::string name = "Image") : Graphic(std::move(name)) { raycastTarget = true; }

    std::optional<Sprite> sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 bottom, 1 top.
    // Radial: 0 starts at the top; fills clockwise unless `fillClockwise` is false.
    int fillOrigin = 0;
    bool fillClockwise = true;
    Outline outline;

    // The triangles it draws, in canvas units (the outline not included).
    Mesh buildMesh() const;
    void draw(DrawContext& ctx) override;
};

// Shows a whole texture (a screenshot, a render target).
class RawImage : public Graphic {
public:
    explicit RawImage(std::string name = "RawImage") : Graphic(std::move(name)) { raycastTarget = true; }
    TextureId texture = kNoTexture;
    Rect uvRect{0, 0, 1, 1};
    void draw(DrawContext& ctx) override;
};

// A vector picture (an icon): triangles with their own colours in the unit box, (0, 0) to
// (1, 1), y up. A value: widgets hold their own copy.
struct ShapeSprite {
    std::string name;
    Mesh mesh;
};

// Draws a ShapeSprite fitted into its rect: centred, as large as the shorter side allows
// (icons stay round in any rect), its colours multiplied by `color`. Nothing without one.
class ShapeImage : public Graphic {
public:
    explicit ShapeImage(std::string name = "ShapeImage") : Graphic(std::move(name)) {}

    std::optional<ShapeSprite> shape;

    // The triangles it draws, in canvas units.
    Mesh buildMesh() const;
    void draw(DrawContext& ctx) override;

private:
    // Fits the unit-box art into the rect and tints it.
    void place(Mesh& m) const;
    Mesh placed_;
};

// A ShapeImage that shows the game's icon named `icon` ("Icon" in templates). The icons
// arrive after the interface is built, so an icon not held yet is asked for again at the
// next draw; until then nothing is drawn.
class Icon : public ShapeImage {
public:
    explicit Icon(std::string name = "Icon") : ShapeImage(std::move(name)) { raycastTarget = false; }

    std::string icon;

    // Where icons come from by name (the game installs its icon library); null: none.
    using Source = std::function<const ShapeSprite*(std::string_view name)>;
    static inline Source source;

    // Takes the icon named `icon` when the source holds it; true once it shows that one.
    bool resolve();
    void draw(DrawContext& ctx) override;
};

}  // namespace engine::ui
