#pragma once
// A polyline with a width and a colour that vary from its first point to its last
// (lightning bolts, tethers, ground cracks). Only the first `positionCount` points show,
// which is how cracks grow point by point.
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    // Points are world positions (true) or local to the transform (false).
    bool useWorldSpace = true;

    void setPositions(std::vector<Vec2> points);
    void setPosition(int index, Vec2 point);
    Vec2 position(int index) const { return points_.at(static_cast<size_t>(index)); }
    const std::vector<Vec2>& positions() const { return points_; }
    // Shown points; the list keeps its other points.
    int positionCount() const { return shown_; }
    void setPositionCount(int count);
    void setWidth(float start, float end) { startWidth = start; endWidth = end; dirty_ = true; }
    void setColors(Color start, Color end) { startColor = start; endColor = end; dirty_ = true; }

    const Mesh& mesh() override;
    bool meshInWorldSpace() const override { return useWorldSpace; }

private:
    std::vector<Vec2> points_;
    int shown_ = 0;
    bool dirty_ = true;
    Mesh mesh_;
    float builtWidths_[2] = {-1, -1};
    Color builtColors_[2];
};

// Builds the triangles of a line whose width and colour go linearly from start to end.
Mesh buildLineMesh(const std::vector<Vec2>& points, int count, float startWidth, float endWidth, Color startColor,
                   Color endColor);

}  // namespace engine
