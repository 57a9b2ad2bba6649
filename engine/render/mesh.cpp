/*
 * Joins meshes into one and measures the extent of their vertices.
 */
#include "engine/render/mesh.h"

namespace engine {

void Mesh::append(const Mesh& other) {
    // Taken before the insert: with 4 vertices already here, the other mesh's index 0 becomes 4.
    int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    indices.reserve(indices.size() + other.indices.size());
    for (int i : other.indices) indices.push_back(base + i);
}

Bounds Mesh::bounds() const {
    Bounds b;
    for (const Vertex& v : vertices) b.add(v.position);
    return b;
}

}  // namespace engine
