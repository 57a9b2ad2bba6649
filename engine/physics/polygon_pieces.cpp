/*
 * Turns an outline into convex counter-clockwise pieces in stages: merge short edges, reject bad
 * outlines, fix the winding, cut a fan if the shape is convex or clip ears if it is not, then
 * filter the pieces. The prepared outline lives in the result's work buffer, and piece buffers
 * move between pieces and spare so repeated splits can reuse them. Failures come back as text in
 * error.
 */
#include "engine/physics/polygon_pieces.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Shoelace sum, positive for counter-clockwise and negative for clockwise. The square (0,0),
// (1,0), (1,1), (0,1) sums to 0 + 1 + 1 + 0 = 2, halved to 1. An empty list gives 0.
float signedArea(const std::vector<Vec2>& p) {
    float a = 0.0f;
    for (size_t i = 0, n = p.size(); i < n; ++i) a += cross(p[i], p[(i + 1) % n]);
    return a * 0.5f;
}

namespace {

// Looks for a right turn at each corner; straight corners pass, so a square with an extra point on
// one side still counts as convex.
bool isConvexCcw(const std::vector<Vec2>& p) {
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
        if (cross(b - a, c - b) < 0.0f) return false;
    }
    return true;
}

// Needs a, b, c counter-clockwise. Points on the border count as inside, so a corner touching an
// ear's edge blocks that ear.
bool pointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(b - a, p - a) >= 0.0f && cross(c - b, p - b) >= 0.0f && cross(a - c, p - c) >= 0.0f;
}

// Measures from the last kept corner, not the input neighbour: with minEdge 0.1 and corners at x =
// 0, 0.06, 0.12, the second goes and the third stays. The closing edge is then trimmed from the
// end, so the first corner survives.
void dropShortEdges(const std::vector<Vec2>& in, float minEdge, std::vector<Vec2>& out) {
    out.clear();
    for (Vec2 v : in)
        if (out.empty() || (v - out.back()).length() >= minEdge) out.push_back(v);
    while (out.size() > 1 && (out.front() - out.back()).length() < minEdge) out.pop_back();
}

// The signed area also turns away clockwise pieces. With minEdge 0.1 the area must exceed 0.01.
bool usable(const std::vector<Vec2>& piece, float minEdge) {
    if (piece.size() < 3) return false;
    for (size_t i = 0; i < piece.size(); ++i)
        if ((piece[(i + 1) % piece.size()] - piece[i]).length() < minEdge) return false;
    return signedArea(piece) > minEdge * minEdge;
}

// Ear clipping of a simple counter-clockwise polygon into triangles.
bool earClip(std::vector<Vec2> poly, std::vector<std::vector<Vec2>>& out) {
    // Each pass removes a corner or returns, so n corners need at most n - 3 passes; this ceiling
    // lies well above that.
    size_t guard = poly.size() * poly.size() + 8;
    while (poly.size() > 3 && guard-- > 0) {
        size_t n = poly.size();
        bool clipped = false;
        for (size_t i = 0; i < n; ++i) {
            // Adding n before taking 1 keeps the unsigned index from wrapping at i = 0.
            Vec2 a = poly[(i + n - 1) % n], b = poly[i], c = poly[(i + 1) % n];
            if (cross(b - a, c - b) <= 0.0f) continue;  // reflex or flat corner
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                // The ear's own corners lie on its border and would count as inside.
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
                if (pointInTriangle(poly[j], a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.push_back({a, b, c});
            poly.erase(poly.begin() + long(i));
            clipped = true;
            // Erasing shifts the indices, so the scan starts over with the new size.
            break;
        }
        if (!clipped) {
            // Only flat corners left (collinear run): drop one and go on.
            bool dropped = false;
            for (size_t i = 0; i < poly.size(); ++i) {
                size_t m = poly.size();
                Vec2 a = poly[(i + m - 1) % m], b = poly[i], c = poly[(i + 1) % m];
                if (std::fabs(cross(b - a, c - b)) <= 1e-9f) {
                    poly.erase(poly.begin() + long(i));
                    dropped = true;
                    break;
                }
            }
            if (!dropped) return false;  // self-crossing outline
        }
    }
    if (poly.size() == 3) out.push_back(poly);
    return true;
}

}  // namespace

void PolygonPieces::clear() {
    keepFirst(0);
    error.clear();
}

std::vector<Vec2>& PolygonPieces::addPiece() {
    if (spare.empty()) {
        pieces.emplace_back();
    } else {
        pieces.push_back(std::move(spare.back()));
        spare.pop_back();
    }
    // A buffer from spare still holds its old corners.
    pieces.back().clear();
    return pieces.back();
}

void PolygonPieces::keepFirst(size_t keep) {
    while (pieces.size() > keep) {
        spare.push_back(std::move(pieces.back()));
        pieces.pop_back();
    }
}

void splitIntoConvexPieces(const std::vector<Vec2>& outline, int maxCorners, float minEdge, PolygonPieces& out) {
    out.clear();
    std::vector<Vec2>& poly = out.work;
    dropShortEdges(outline, minEdge, poly);
    for (Vec2 v : poly)
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
            out.error = "polygon has a corner that is not a finite number";
            return;
        }
    if (poly.size() < 3) {
        out.error = "polygon has fewer than 3 distinct corners";
        return;
    }
    // The convexity test, the ear test and the area filter all take counter-clockwise order for
    // granted.
    if (signedArea(poly) < 0.0f) std::reverse(poly.begin(), poly.end());
    if (std::fabs(signedArea(poly)) <= minEdge * minEdge) {
        out.error = "polygon encloses no area";
        return;
    }

    if (isConvexCcw(poly)) {
        // A fan of pieces around corner 0, each at most maxCorners corners.
        if (int(poly.size()) <= maxCorners) {
            out.addPiece().assign(poly.begin(), poly.end());
        } else {
            // maxCorners must be at least 3, or the step would not move start forward. With 12
            // corners and a limit of 8 the step is 6: the pieces are 0, 1..7 and 0, 7..11, sharing
            // the edge from 0 to 7.
            for (size_t start = 1; start + 1 < poly.size(); start += size_t(maxCorners - 2)) {
                std::vector<Vec2>& piece = out.addPiece();
                piece.push_back(poly[0]);
                for (size_t k = start; k < poly.size() && piece.size() < size_t(maxCorners); ++k)
                    piece.push_back(poly[k]);
            }
        }
    } else {
        // Triangles gather in a local list, so a failure half way leaves out.pieces empty.
        std::vector<std::vector<Vec2>> raw;
        if (!earClip(poly, raw)) {
            out.error = "polygon outline crosses itself";
            return;
        }
        for (auto& piece : raw) out.pieces.push_back(std::move(piece));
    }
    // Unusable pieces go, the others keep their order.
    size_t kept = 0;
    for (size_t i = 0; i < out.pieces.size(); ++i)
        if (usable(out.pieces[i], minEdge)) {
            // Swapping instead of erasing moves rejected buffers to the tail, where keepFirst puts
            // them into spare.
            if (kept != i) std::swap(out.pieces[kept], out.pieces[i]);
            ++kept;
        }
    out.keepFirst(kept);
    if (out.pieces.empty()) out.error = "polygon is too thin to collide";
}

PolygonPieces splitIntoConvexPieces(const std::vector<Vec2>& outline, int maxCorners, float minEdge) {
    PolygonPieces result;
    splitIntoConvexPieces(outline, maxCorners, minEdge, result);
    result.spare.clear();
    result.work.clear();
    return result;
}

}  // namespace engine
