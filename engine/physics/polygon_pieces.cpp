#include "engine/physics/polygon_pieces.h"

#include <algorithm>
#include <cmath>

namespace engine {

float signedArea(const std::vector<Vec2>& p) {
    float a = 0.0f;
    for (size_t i = 0, n = p.size(); i < n; ++i) a += cross(p[i], p[(i + 1) % n]);
    return a * 0.5f;
}

namespace {

bool isConvexCcw(const std::vector<Vec2>& p) {
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
        if (cross(b - a, c - b) < 0.0f) return false;
    }
    return true;
}

bool pointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(b - a, p - a) >= 0.0f && cross(c - b, p - b) >= 0.0f && cross(a - c, p - c) >= 0.0f;
}

std::vector<Vec2> dropShortEdges(const std::vector<Vec2>& in, float minEdge) {
    std::vector<Vec2> out;
    for (Vec2 v : in)
        if (out.empty() || (v - out.back()).length() >= minEdge) out.push_back(v);
    while (out.size() > 1 && (out.front() - out.back()).length() < minEdge) out.pop_back();
    return out;
}

bool usable(const std::vector<Vec2>& piece, float minEdge) {
    if (piece.size() < 3) return false;
    for (size_t i = 0; i < piece.size(); ++i)
        if ((piece[(i + 1) % piece.size()] - piece[i]).length() < minEdge) return false;
    return signedArea(piece) > minEdge * minEdge;
}

// Ear clipping of a simple counter-clockwise polygon into triangles.
bool earClip(std::vector<Vec2> poly, std::vector<std::vector<Vec2>>& out) {
    size_t guard = poly.size() * poly.size() + 8;
    while (poly.size() > 3 && guard-- > 0) {
        size_t n = poly.size();
        bool clipped = false;
        for (size_t i = 0; i < n; ++i) {
            Vec2 a = poly[(i + n - 1) % n], b = poly[i], c = poly[(i + 1) % n];
            if (cross(b - a, c - b) <= 0.0f) continue;  // reflex or flat corner
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
                if (pointInTriangle(poly[j], a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.push_back({a, b, c});
            poly.erase(poly.begin() + long(i));
            clipped = true;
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

PolygonPieces splitIntoConvexPieces(const std::vector<Vec2>& outline, int maxCorners, float minEdge) {
    PolygonPieces result;
    std::vector<Vec2> poly = dropShortEdges(outline, minEdge);
    for (Vec2 v : poly)
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
            result.error = "polygon has a corner that is not a finite number";
            return result;
        }
    if (poly.size() < 3) {
        result.error = "polygon has fewer than 3 distinct corners";
        return result;
    }
    if (signedArea(poly) < 0.0f) std::reverse(poly.begin(), poly.end());
    if (std::fabs(signedArea(poly)) <= minEdge * minEdge) {
        result.error = "polygon encloses no area";
        return result;
    }

    std::vector<std::vector<Vec2>> raw;
    if (isConvexCcw(poly)) {
        // A fan of pieces around corner 0, each at most maxCorners corners.
        if (int(poly.size()) <= maxCorners) {
            raw.push_back(poly);
        } else {
            for (size_t start = 1; start + 1 < poly.size(); start += size_t(maxCorners - 2)) {
                std::vector<Vec2> piece{poly[0]};
                for (size_t k = start; k < poly.size() && piece.size() < size_t(maxCorners); ++k)
                    piece.push_back(poly[k]);
                raw.push_back(piece);
            }
        }
    } else if (!earClip(poly, raw)) {
        result.error = "polygon outline crosses itself";
        return result;
    }
    for (auto& piece : raw)
        if (usable(piece, minEdge)) result.pieces.push_back(std::move(piece));
    if (result.pieces.empty()) result.error = "polygon is too thin to collide";
    return result;
}

}  // namespace engine
