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
};

// `minEdge` is the shortest edge a piece may keep; shorter edges are merged away and
// slivers dropped. Fails when nothing usable is left or the outline crosses itself.
PolygonPieces splitIntoConvexPieces(const std::vector<Vec2>& outline, int maxCorners, float minEdge);

float signedArea(const std::vector<Vec2>& polygon);

}  // namespace engine
