#pragma once
// Triangles in an object's local space: what a vector shape, sprite, line or particle
// system turns into before the renderer places it in the world.
#include <vector>

#include "engine/render/color.h"
#include "engine/render/render_device.h"
#include "engine/render/vec2.h"

namespace engine {

struct Mesh {
    std::vector<Vertex> vertices;  // positions in local units, y up
    std::vector<int> indices;

    void clear() { vertices.clear(); indices.clear(); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Appends `other` (indices shifted), so several shapes make one mesh.
    void append(const Mesh& other);
    void addTriangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
    int addVertex(Vec2 p, Color c, Vec2 uv = {}) {
        vertices.push_back({p, c, uv});
        return static_cast<int>(vertices.size()) - 1;
    }
    Bounds bounds() const;
};

}  // namespace engine
