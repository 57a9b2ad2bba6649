#pragma once
// Per-renderer material properties, set by name as the game's effects set shader values.
// Our renderer has no shaders: the properties it knows are applied to vertex colours and
// uvs at draw time, which works for vector shapes, sprites and lines alike.
#include <map>
#include <optional>
#include <string>

#include "engine/render/color.h"
#include "engine/render/mesh.h"
#include "engine/render/vec2.h"

namespace engine {

namespace material_property {
// Tint multiplied into every vertex.
inline constexpr const char* kColor = "_Color";
// Side colours: vertices painted in the replace colour take the side colour.
inline constexpr const char* kColorToReplace = "_ColorToReplace";
inline constexpr const char* kColorBlackIsReplacedWith = "_ColorBlackIsReplacedWith";
// Added to rgb (the sky flash of a lightning strike).
inline constexpr const char* kLightningAdd = "_LightningAdd";
// Animation progress 0..1 of a splash: the shape grows from its pivot as it lands.
inline constexpr const char* kT = "_T";
// Texture offset (scrolling backgrounds), in uv units.
inline constexpr const char* kMainTexOffset = "_MainTex";
// Height above the renderer's pivot (its own units) up to which grass covers the drawing;
// "_GrassColor" is the grass (a meadow green when unset).
inline constexpr const char* kGrassHeight = "_GrassHeight";
inline constexpr const char* kGrassColor = "_GrassColor";
}  // namespace material_property

class MaterialProperties {
public:
    void setFloat(const std::string& name, float value) { floats_[name] = value; }
    void setColor(const std::string& name, Color value) { colors_[name] = value; }
    void setVector(const std::string& name, Vec2 value) { vectors_[name] = value; }
    std::optional<float> getFloat(const std::string& name) const;
    std::optional<Color> getColor(const std::string& name) const;
    std::optional<Vec2> getVector(const std::string& name) const;
    bool empty() const { return floats_.empty() && colors_.empty() && vectors_.empty(); }
    void clear() { floats_.clear(); colors_.clear(); vectors_.clear(); }

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, Vec2> vectors_;
};

// How close (per channel) a vertex colour must be to "_ColorToReplace" to be swapped.
inline constexpr float kPaletteTolerance = 0.06f;

// Colour of one vertex after the material: palette swap first (alpha kept), then "_Color"
// and the renderer's tint, then "_LightningAdd".
Color applyMaterialColor(Color vertexColor, Color tint, const MaterialProperties& props);

// The growth factor "_T" gives (1 when unset), clamped to 0..1.
float materialGrowth(const MaterialProperties& props);

// The grass in front of a drawing: a vertex at height `y` above the pivot blends towards
// `grass` by kGrassCover at the pivot, fading to nothing at `height`; the vertex's alpha
// stays. No grass for a height of 0 or less. Between vertices the blend runs on with the
// colours, so a tall shape fades into its grass.
inline constexpr float kGrassCover = 0.85f;
inline const Color kMeadow{0.37f, 0.54f, 0.23f, 1};
Color applyGrass(Color vertexColor, float y, float height, Color grass);

}  // namespace engine
