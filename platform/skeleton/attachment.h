#pragma once
// What a slot shows: our own vector shapes (filled polygons, circles, capsules, lines) or a
// sprite quad, in the bone's local space. The renderer gets them as world-space geometry
// from skeleton_draw.h, so palette swaps work on the shape colours.
#include <string>
#include <vector>

namespace platform {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct ShapePart {
    enum class Kind { Polygon, Circle, Capsule, Line };
    Kind kind = Kind::Polygon;
    std::vector<Vec2> points;  // polygon: convex outline; capsule and line: two ends
    float radius = 0;          // circle and capsule radius, line half-width
    Vec2 center;               // circle
    Color color;
};

struct Attachment {
    enum class Kind { Shape, Sprite };
    std::string name;
    Kind kind = Kind::Shape;
    std::vector<ShapePart> parts;  // shape
    std::string image;             // sprite: image address
    Vec2 offset;                   // sprite centre in bone space
    float width = 0, height = 0;   // sprite size in world units
    float rotation = 0;            // sprite rotation in degrees
};

}  // namespace platform
