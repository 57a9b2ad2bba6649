#pragma once
// Splits a collider outline into convex pieces the physics library accepts (at most
// eight corners each, none degenerate). Outlines come from data, so bad ones are
// reported, never asserted.
#include <string>
#include <vector>

#include "engine/render/vec2.h"

namespace engine {

struct PolygonPieces {
    std::vector<std::vector<Vec2>> pieces;  // each convex, counter-clockwise, 3..8 corners
    std::string error;                      // empty on success
    bool ok() const { return error.empty(); }
    // No pieces and no error; the pieces' memory is kept for the next ones.
    void clear();
    // A new empty piece at the end, on kept memory when there is some.
    std::vector<Vec2>& addPiece();
    // Drops the pieces from `keep` on, keeping their memory.
    void keepFirst(size_t keep);

    // Pieces past `pieces.size()` kept with their memory for the next split into this result.
    std::vector<std::vector<Vec2>> spare;
    std::vector<Vec2> work;
};

// `minEdge` is the shortest edge a piece may keep; shorter edges are merged away and
// slivers dropped. Fails when nothing usable is left or the outline crosses itself.
PolygonPieces splitIntoConvexPieces(const std::vector<Vec2>& outline, int maxCorners, float minEdge);
// The same into `out`, reusing its memory: a convex outline of up to `maxCorners` corners
// (every box) splits without allocating once `out` has held one.
void splitIntoConvexPieces(const std::vector<Vec2>& outline, int maxCorners, float minEdge, PolygonPieces& out);

float signedArea(const std::vector<Vec2>& polygon);

}  // namespace engine
