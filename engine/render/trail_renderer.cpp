#include "engine/render/trail_renderer.h"

#include <vector>

#include "engine/core/world.h"
#include "engine/render/line_renderer.h"

namespace engine {

void TrailRenderer::record(Vec2 position, float now) {
    now_ = now;
    while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
    if (!emitting) return;
    if (points_.empty() || (position - points_.back().position).length() >= minVertexDistance) {
        points_.push_back({position, now});
    } else {
        points_.back().position = position;  // the head follows the object between samples
    }
}

void TrailRenderer::update() {
    syncPlacement();
    record(placement.position, world().time().time());
}

const Mesh& TrailRenderer::mesh() {
    // Head first, so width and colour run from the object back to the tail.
    std::vector<Vec2> pts;
    pts.reserve(points_.size());
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) pts.push_back(it->position);
    mesh_ = buildLineMesh(pts, static_cast<int>(pts.size()), startWidth, endWidth, startColor, endColor);
    return mesh_;
}

}  // namespace engine
