#pragma once
// A ribbon left behind a moving object (burning arrows): points are recorded as the
// object moves and dropped `time` seconds later, so the trail shortens and fades from its
// tail. Points age on the engine's scaled clock, so at time scale 0 the trail freezes.
#include <deque>

#include "engine/render/renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
    float time = 0.5f;  // seconds a point lives
    float startWidth = 0.1f;
    float endWidth = 0.0f;
    Color startColor = Color::white();  // at the head (the object)
    Color endColor{1, 1, 1, 0};         // at the tail
    float minVertexDistance = 0.05f;
    // While off, no new points are added (the trail can still fade out).
    bool emitting = true;

    void clear() { points_.clear(); }
    int pointCount() const { return static_cast<int>(points_.size()); }

    // Records the head at `position` at clock time `now` and drops expired points.
    void record(Vec2 position, float now);

    const Mesh& mesh() override;
    bool meshInWorldSpace() const override { return true; }
    void update() override;

private:
    struct Point {
        Vec2 position;
        float time;
    };
    std::deque<Point> points_;
    float now_ = 0;
    Mesh mesh_;
};

}  // namespace engine
