#pragma once
// Linear RGBA colour with float channels in 0..1, as renderers and materials take it.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color fromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr bool operator==(const Color&) const = default;

    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    Color clamped() const {
        auto c = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
        return {c(r), c(g), c(b), c(a)};
    }
    // Channel as a byte, rounded and clamped.
    static uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
};

constexpr Color lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// "#rgb", "#rrggbb" or "#rrggbbaa" (leading '#' optional); nothing when malformed.
std::optional<Color> parseHexColor(std::string_view text);

// A colour ramp over 0..1 from a few keys, as particles and lines take "colour over lifetime".
struct Gradient {
    struct Key { float time; Color color; };
    Key keys[4] = {{0, Color::white()}, {1, Color::white()}, {1, Color::white()}, {1, Color::white()}};
    int count = 2;

    static Gradient between(Color a, Color b) {
        Gradient g;
        g.keys[0] = {0, a};
        g.keys[1] = {1, b};
        g.count = 2;
        return g;
    }
    Color evaluate(float t) const;
};

}  // namespace engine
