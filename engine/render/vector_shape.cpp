/*
 * Turns shape descriptions into triangle meshes, with tessellate() choosing the builder for each
 * kind. Polygons are clipped ear by ear, circles and capsules are fans around a centre vertex, and
 * strokes are one quad per segment plus joints and optional caps. The builders rely on addVertex
 * numbering vertices consecutively from 0 in a new mesh, and compute triangle indices from that.
 */
#include "engine/render/vector_shape.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Shoelace sum, positive for a counter-clockwise outline: the unit square gives 1, and -1 when
// walked the other way. The modulo closes the outline, so the first point need not be repeated.
float signedArea(std::span<const Vec2> pts) {
    float a = 0;
    for (size_t i = 0, n = pts.size(); i < n; ++i) a += cross(pts[i], pts[(i + 1) % n]);
    return a * 0.5f;
}

bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Counter-clockwise triangle; points on an edge count as inside so ears never swallow them.
    return cross(b - a, p - a) >= 0 && cross(c - b, p - b) >= 0 && cross(a - c, p - c) >= 0;
}

}  // namespace

Mesh tessellatePolygon(std::span<const Vec2> outline, Color color) {
    Mesh mesh;
    size_t n = outline.size();
    if (n < 3) return mesh;
    float area = signedArea(outline);
    if (std::fabs(area) < 1e-9f) return mesh;
    // Vertices go in outline order, so an outline index is also the mesh index used by the
    // triangles below.
    for (Vec2 p : outline) mesh.addVertex(p, color);

    // Work on a counter-clockwise index ring.
    std::vector<int> ring(n);
    // A clockwise outline is walked backwards, 3, 2, 1, 0 for four points, because the convexity
    // and inside tests below assume counter-clockwise order.
    for (size_t i = 0; i < n; ++i) ring[i] = static_cast<int>(area > 0 ? i : n - 1 - i);

    size_t guard = 0;
    // Each pass removes one corner from the ring, and guard caps the number of passes as well.
    while (ring.size() > 3 && guard < n * n) {
        ++guard;
        bool clipped = false;
        for (size_t i = 0; i < ring.size(); ++i) {
            int ip = ring[(i + ring.size() - 1) % ring.size()], ic = ring[i], in = ring[(i + 1) % ring.size()];
            Vec2 a = outline[ip], b = outline[ic], c = outline[in];
            if (cross(b - a, c - b) <= 0) continue;  // reflex or flat corner
            bool empty = true;
            // An ear may be cut only if no other remaining corner lies in its triangle; otherwise
            // the triangle could cover area outside the polygon.
            for (int other : ring) {
                if (other == ip || other == ic || other == in) continue;
                if (insideTriangle(outline[other], a, b, c)) { empty = false; break; }
            }
            if (!empty) continue;
            mesh.addTriangle(ip, ic, in);
            ring.erase(ring.begin() + static_cast<long>(i));
            clipped = true;
            // Removing a corner changes its neighbours' angles, so the search restarts from the
            // beginning of the ring.
            break;
        }
        if (!clipped) {
            // Only flat corners left (collinear runs): drop one and carry on.
            ring.erase(ring.begin());
        }
    }
    if (ring.size() == 3) mesh.addTriangle(ring[0], ring[1], ring[2]);
    return mesh;
}

Mesh tessellateCircle(Vec2 center, float radius, Color color, int segments) {
    Mesh mesh;
    segments = std::max(segments, 3);
    int c = mesh.addVertex(center, color);
    for (int i = 0; i < segments; ++i) {
        float t = 2.0f * std::numbers::pi_v<float> * i / segments;
        mesh.addVertex(center + Vec2{std::cos(t), std::sin(t)} * radius, color);
    }
    // Rim vertices start at 1, after the centre. The modulo joins the last one to the first: with
    // 16 segments the final triangle is (0, 16, 1).
    for (int i = 0; i < segments; ++i) mesh.addTriangle(c, 1 + i, 1 + (i + 1) % segments);
    return mesh;
}

Mesh tessellateCapsule(Vec2 a, Vec2 b, float radius, Color color, int segmentsPerCap) {
    segmentsPerCap = std::max(segmentsPerCap, 2);
    Vec2 axis = (b - a).normalized();
    // Coincident ends have no direction to orient the caps by, so the capsule becomes a circle
    // with the same number of segments in total.
    if (axis == Vec2{}) return tessellateCircle(a, radius, color, segmentsPerCap * 2);
    float base = std::atan2(axis.y, axis.x);
    std::vector<Vec2> outline;
    // Cap around b from -90° to +90°, then around a from +90° to +270°: a convex outline.
    for (int i = 0; i <= segmentsPerCap; ++i) {
        float t = base - std::numbers::pi_v<float> / 2 + std::numbers::pi_v<float> * i / segmentsPerCap;
        outline.push_back(b + Vec2{std::cos(t), std::sin(t)} * radius);
    }
    for (int i = 0; i <= segmentsPerCap; ++i) {
        float t = base + std::numbers::pi_v<float> / 2 + std::numbers::pi_v<float> * i / segmentsPerCap;
        outline.push_back(a + Vec2{std::cos(t), std::sin(t)} * radius);
    }
    Mesh mesh;
    Vec2 centre = (a + b) * 0.5f;
    int c = mesh.addVertex(centre, color);
    for (Vec2 p : outline) mesh.addVertex(p, color);
    int n = static_cast<int>(outline.size());
    for (int i = 0; i < n; ++i) mesh.addTriangle(c, 1 + i, 1 + (i + 1) % n);
    return mesh;
}

Mesh tessellateRect(Vec2 min, Vec2 size, Color color) {
    Mesh mesh;
    // The v coordinate runs against y: 1 at the minimum edge and 0 at the maximum, which suits
    // images stored top row first in a y-up world.
    mesh.addVertex(min, color, {0, 1});
    mesh.addVertex({min.x + size.x, min.y}, color, {1, 1});
    mesh.addVertex(min + size, color, {1, 0});
    mesh.addVertex({min.x, min.y + size.y}, color, {0, 0});
    mesh.addTriangle(0, 1, 2);
    mesh.addTriangle(0, 2, 3);
    return mesh;
}

Mesh tessellateStroke(std::span<const Vec2> points, float width, Color color, StrokeCap cap, bool closed) {
    Mesh mesh;
    if (points.size() < 2 || width <= 0) return mesh;
    float half = width * 0.5f;
    // A closed stroke has one more segment, from the last point back to the first.
    size_t segs = closed ? points.size() : points.size() - 1;
    std::vector<std::pair<int, int>> ends;  // (start-left, start-right) index of each segment quad
    for (size_t i = 0; i < segs; ++i) {
        Vec2 a = points[i], b = points[(i + 1) % points.size()];
        Vec2 n = perpendicular((b - a).normalized()) * half;
        // Repeated points give no direction and no quad. Joints are therefore counted over the
        // quads in ends, not over the input points.
        if (n == Vec2{}) continue;
        int i0 = mesh.addVertex(a + n, color);
        int i1 = mesh.addVertex(a - n, color);
        int i2 = mesh.addVertex(b - n, color);
        int i3 = mesh.addVertex(b + n, color);
        mesh.addTriangle(i0, i1, i2);
        mesh.addTriangle(i0, i2, i3);
        ends.push_back({i0, i1});
    }
    // Bevel joints: fill the wedge between consecutive segments on both sides.
    size_t quads = ends.size();
    // Three quads get two joints when open and three when closed, the last wrapping to the first
    // quad. With no quads the loop does not run, so the modulo never sees zero.
    for (size_t i = 0; i + 1 < quads + (closed ? 1 : 0); ++i) {
        int cur = ends[i].first, next = ends[(i + 1) % quads].first;
        // A quad's vertices are start-left, start-right, end-right, end-left, so cur + 2 and cur +
        // 3 are its end edge and their midpoint is the shared point. Joining it to the next quad's
        // start corners covers the wedge whichever way the line turns.
        Vec2 joint = (mesh.vertices[cur + 2].position + mesh.vertices[cur + 3].position) * 0.5f;
        int j = mesh.addVertex(joint, color);
        mesh.addTriangle(j, cur + 3, next);
        mesh.addTriangle(j, next + 1, cur + 2);
    }
    // The caps do not depend on any quad, so an open stroke whose points all coincide still draws
    // a dot.
    if (cap == StrokeCap::Round && !closed) {
        mesh.append(tessellateCircle(points.front(), half, color, 10));
        mesh.append(tessellateCircle(points.back(), half, color, 10));
    }
    return mesh;
}

Mesh tessellate(const ShapeSpec& spec) {
    switch (spec.kind) {
    case ShapeSpec::Kind::Polygon: return tessellatePolygon(spec.points, spec.color);
    case ShapeSpec::Kind::Circle:
        return tessellateCircle(spec.points.empty() ? Vec2{} : spec.points[0], spec.radius, spec.color, spec.segments);
    case ShapeSpec::Kind::Capsule:
        if (spec.points.size() < 2) return {};
        // segments describes a full circle, so each cap gets half: 16 becomes 8.
        return tessellateCapsule(spec.points[0], spec.points[1], spec.radius, spec.color, std::max(2, spec.segments / 2));
    case ShapeSpec::Kind::Rect:
        if (spec.points.size() < 2) return {};
        return tessellateRect(spec.points[0], spec.points[1], spec.color);
    case ShapeSpec::Kind::Stroke:
        return tessellateStroke(spec.points, spec.width, spec.color, StrokeCap::Round, spec.closed);
    }
    return {};
}

}  // namespace engine
