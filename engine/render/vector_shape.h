#pragma once
// Our own vector art: polygons, circles, capsules and strokes, tessellated once into a
// Mesh that renderers keep and re-place every frame. Stick figures, statues and scenery
// are built from these instead of bitmaps.
#include <span>
#include <string>
#include <vector>

#include "engine/render/mesh.h"

namespace engine {

// Simple polygon (convex or concave, either winding, no self-intersections) by ear clipping.
// Fewer than 3 points or a degenerate outline gives an empty mesh.
Mesh tessellatePolygon(std::span<const Vec2> outline, Color color);

// Filled circle as a fan of `segments` triangles (at least 3).
Mesh tessellateCircle(Vec2 center, float radius, Color color, int segments = 16);

// Capsule from `a` to `b` (the centres of its end circles).
Mesh tessellateCapsule(Vec2 a, Vec2 b, float radius, Color color, int segmentsPerCap = 8);

// Axis-aligned rectangle with its minimum corner at `min`.
Mesh tessellateRect(Vec2 min, Vec2 size, Color color);

enum class StrokeCap { Butt, Round };

// A polyline of the given width; joints are bevelled so no gaps show at corners.
Mesh tessellateStroke(std::span<const Vec2> points, float width, Color color, StrokeCap cap = StrokeCap::Butt,
                      bool closed = false);

// Description of one shape as authored in data; `tessellate` turns it into triangles.
struct ShapeSpec {
    enum class Kind { Polygon, Circle, Capsule, Rect, Stroke };
    Kind kind = Kind::Polygon;
    std::vector<Vec2> points;  // polygon outline, stroke points, capsule ends, rect min + size
    float radius = 0.5f;       // circle, capsule
    float width = 0.1f;        // stroke
    int segments = 16;
    bool closed = false;
    Color color = Color::white();
};
Mesh tessellate(const ShapeSpec& spec);

}  // namespace engine
