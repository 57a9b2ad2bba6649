/*
 * Keeps a list of points and turns the shown ones into a strip of quads, two vertices per point.
 * The setters mark the mesh stale; mesh() rebuilds it on demand and otherwise hands back the one
 * it kept. The geometry is worked out by a free function that holds no state.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>

namespace engine {

void LineRenderer::setPositions(std::vector<Vec2> points) {
    points_ = std::move(points);
    shown_ = static_cast<int>(points_.size());
    dirty_ = true;
}

// Grows the list to reach the index, but leaves the shown count alone: a point added past it stays
// hidden until setPositionCount() takes it in.
void LineRenderer::setPosition(int index, Vec2 point) {
    if (index < 0) return;
    if (static_cast<size_t>(index) >= points_.size()) points_.resize(static_cast<size_t>(index) + 1);
    points_[static_cast<size_t>(index)] = point;
    dirty_ = true;
}

void LineRenderer::setPositionCount(int count) {
    count = std::max(count, 0);
    if (static_cast<size_t>(count) > points_.size()) points_.resize(static_cast<size_t>(count));
    shown_ = count;
    dirty_ = true;
}

const Mesh& LineRenderer::mesh() {
    // Width and colour fields are public, so compare with what was built.
    if (builtWidths_[0] != startWidth || builtWidths_[1] != endWidth || builtColors_[0] != startColor ||
        builtColors_[1] != endColor)
        dirty_ = true;
    if (dirty_) {
        mesh_ = buildLineMesh(points_, shown_, startWidth, endWidth, startColor, endColor);
        builtWidths_[0] = startWidth;
        builtWidths_[1] = endWidth;
        builtColors_[0] = startColor;
        builtColors_[1] = endColor;
        dirty_ = false;
    }
    return mesh_;
}

Mesh buildLineMesh(const std::vector<Vec2>& points, int count, float startWidth, float endWidth, Color startColor,
                   Color endColor) {
    Mesh m;
    count = std::min<int>(count, static_cast<int>(points.size()));
    if (count < 2) return m;
    // Width and colour follow distance, not point index: points at 0, 1 and 4 along a straight
    // line get t = 0, 0.25 and 1.
    std::vector<float> along(static_cast<size_t>(count), 0.0f);
    for (int i = 1; i < count; ++i) along[i] = along[i - 1] + (points[i] - points[i - 1]).length();
    float total = along[count - 1];
    for (int i = 0; i < count; ++i) {
        // When the points all coincide the length is 0, so the index spreads t instead of a
        // division by zero.
        float t = total > 0 ? along[i] / total : float(i) / float(count - 1);
        // Mitred normal: average of the neighbouring segment normals, kept from spiking.
        Vec2 dirIn = i > 0 ? (points[i] - points[i - 1]).normalized() : Vec2{};
        Vec2 dirOut = i + 1 < count ? (points[i + 1] - points[i]).normalized() : Vec2{};
        Vec2 n = perpendicular((dirIn + dirOut).normalized());
        // A line that doubles straight back cancels the sum; the normal of one segment then stands
        // in.
        if (n == Vec2{}) n = perpendicular(dirIn == Vec2{} ? dirOut : dirIn);
        float scale = 1.0f;
        Vec2 segNormal = perpendicular(dirIn == Vec2{} ? dirOut : dirIn);
        float d = dot(n, segNormal);
        // A mitre must be longer than the half width to keep the edges parallel: a right-angle
        // bend has d = 0.707 and scale 1.41. Sharper bends, with d at 0.25 or less, stay at 1, so
        // the scale remains below 4.
        if (d > 0.25f) scale = 1.0f / d;
        float half = (startWidth + (endWidth - startWidth) * t) * 0.5f * scale;
        Color c = lerp(startColor, endColor, t);
        m.addVertex(points[i] + n * half, c, {t, 0});
        m.addVertex(points[i] - n * half, c, {t, 1});
        if (i > 0) {
            int b = 2 * (i - 1);
            m.addTriangle(b, b + 1, b + 3);
            m.addTriangle(b, b + 3, b + 2);
        }
    }
    return m;
}

}  // namespace engine
