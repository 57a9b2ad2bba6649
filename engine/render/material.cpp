/*
 * Looks up material values by name and works out vertex colours from them, one vertex at a time. A
 * name that was not set comes back as nullopt, which lets the colour and growth functions tell an
 * unset property from one set to zero.
 */
#include "engine/render/material.h"

#include <cmath>

namespace engine {

std::optional<float> MaterialProperties::getFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? std::nullopt : std::optional<float>(it->second);
}
std::optional<Color> MaterialProperties::getColor(const std::string& name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? std::nullopt : std::optional<Color>(it->second);
}
std::optional<Vec2> MaterialProperties::getVector(const std::string& name) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? std::nullopt : std::optional<Vec2>(it->second);
}

namespace {
// Alpha is not compared, so a half-transparent vertex still matches its palette colour.
bool near(Color a, Color b) {
    return std::fabs(a.r - b.r) <= kPaletteTolerance && std::fabs(a.g - b.g) <= kPaletteTolerance &&
           std::fabs(a.b - b.b) <= kPaletteTolerance;
}
}  // namespace

Color applyMaterialColor(Color c, Color tint, const MaterialProperties& props) {
    if (props.empty()) return c * tint;
    auto replace = props.getColor(material_property::kColorToReplace);
    auto side = props.getColor(material_property::kColorBlackIsReplacedWith);
    // Must come before the tints, which would move the colour away from the one looked for. Both
    // colours have to be set.
    if (replace && side && near(c, *replace)) c = Color{side->r, side->g, side->b, c.a};
    if (auto color = props.getColor(material_property::kColor)) c = c * *color;
    c = c * tint;
    if (auto add = props.getColor(material_property::kLightningAdd)) {
        c.r += add->r;
        c.g += add->g;
        c.b += add->b;
        c = c.clamped();
    }
    return c;
}

float materialGrowth(const MaterialProperties& props) {
    auto t = props.getFloat(material_property::kT);
    if (!t) return 1.0f;
    return std::fmin(std::fmax(*t, 0.0f), 1.0f);
}

Color applyGrass(Color c, float y, float height, Color grass) {
    // Written as a negation so that a NaN height also means no grass.
    if (!(height > 0)) return c;
    // Halfway up, the cover is 0.85 * 0.5 = 0.425; below the pivot it stays at 0.85.
    const float cover = kGrassCover * (1.0f - std::fmin(std::fmax(y / height, 0.0f), 1.0f));
    return Color{c.r + (grass.r - c.r) * cover, c.g + (grass.g - c.g) * cover, c.b + (grass.b - c.b) * cover, c.a};
}

}  // namespace engine
