/*
 * Supplies the value types and small maths helpers for geometry code: vectors, float and integer
 * rectangles, and growing bounds. Everything is passed and returned by value except the compound
 * assignments and Bounds::add, which change the object in place. The turning direction of cross,
 * perpendicular and rotate agrees, counter-clockwise with y up, and callers may combine them on
 * that basis.
 */
#pragma once
// Plain 2D vector used by the drawing code (screen and world space alike).
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    // Lengths up to 1e-6 give the zero vector instead of dividing by almost nothing, so callers
    // can detect coincident points by comparing with Vec2{}.
    Vec2 normalized() const {
        float l = length();
        return l > 1e-6f ? Vec2{x / l, y / l} : Vec2{};
    }
};

constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
// Positive when b is counter-clockwise from a (y up): cross({1, 0}, {0, 1}) is 1. Zero means
// parallel, or a zero vector.
constexpr float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
constexpr Vec2 perpendicular(Vec2 v) { return {-v.y, v.x}; }
// t is not clamped, so values outside 0..1 extrapolate.
constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline Vec2 rotate(Vec2 v, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Axis-aligned rectangle: position of its minimum corner plus size.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr float xMax() const { return x + w; }
    constexpr float yMax() const { return y + h; }
    constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    // Half-open: the maximum edges are excluded, so a point on the border of two adjoining
    // rectangles belongs to one of them.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    constexpr bool operator==(const Rect&) const = default;
};

// Pixel rectangle (top-left origin when it names pixels of a target).
struct RectI {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const RectI&) const = default;
};

// World-space bounds; empty until the first point is added.
struct Bounds {
    // Inverted extremes make the first added point become both min and max.
    Vec2 min{1e30f, 1e30f};
    Vec2 max{-1e30f, -1e30f};
    bool empty() const { return min.x > max.x; }
    void add(Vec2 p) {
        min.x = std::fmin(min.x, p.x); min.y = std::fmin(min.y, p.y);
        max.x = std::fmax(max.x, p.x); max.y = std::fmax(max.y, p.y);
    }
    // An empty box must be skipped, or its inverted extremes would be added as real points.
    void add(const Bounds& b) { if (!b.empty()) { add(b.min); add(b.max); } }
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return empty() ? Vec2{} : max - min; }
};

}  // namespace engine
