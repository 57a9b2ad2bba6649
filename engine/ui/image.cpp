#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine::ui {

namespace {

// Maps a point of the rect to its uv on the sprite (v down in textures).
Vec2 uvAt(const Rect& r, Vec2 p, const std::optional<Sprite>& sprite) {
    float fx = r.w > 0 ? (p.x - r.x) / r.w : 0, fy = r.h > 0 ? (p.y - r.y) / r.h : 0;
    if (!sprite) return {fx, 1 - fy};
    const Sprite& s = *sprite;
    float u = (s.rect.x + fx * s.rect.w) / s.textureSize.x;
    float v = (s.rect.y + (1 - fy) * s.rect.h) / s.textureSize.y;
    return {u, v};
}

// Where a ray from the centre at `angle` (radians, 0 = up, clockwise) leaves the rect.
Vec2 edgePoint(const Rect& r, float angle) {
    Vec2 c = r.center();
    Vec2 d{std::sin(angle), std::cos(angle)};
    float hx = r.w * 0.5f, hy = r.h * 0.5f;
    float tx = std::fabs(d.x) > 1e-6f ? hx / std::fabs(d.x) : 1e30f;
    float ty = std::fabs(d.y) > 1e-6f ? hy / std::fabs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
}

}  // namespace

Mesh Image::buildMesh() const {
    Mesh m;
    Rect r = canvasRect();
    float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fillMethod != FillMethod::None && fill <= 0) return m;
    auto quad = [&](Rect q) {
        int b = static_cast<int>(m.vertices.size());
        Vec2 pts[4] = {{q.x, q.y}, {q.xMax(), q.y}, {q.xMax(), q.yMax()}, {q.x, q.yMax()}};
        for (Vec2 p : pts) m.addVertex(p, color, uvAt(r, p, sprite));
        m.addTriangle(b, b + 1, b + 2);
        m.addTriangle(b, b + 2, b + 3);
    };
    switch (fillMethod) {
    case FillMethod::None: quad(r); break;
    case FillMethod::Horizontal:
        quad(fillOrigin == 0 ? Rect{r.x, r.y, r.w * fill, r.h} : Rect{r.xMax() - r.w * fill, r.y, r.w * fill, r.h});
        break;
    case FillMethod::Vertical:
        quad(fillOrigin == 0 ? Rect{r.x, r.y, r.w, r.h * fill} : Rect{r.x, r.yMax() - r.h * fill, r.w, r.h * fill});
        break;
    case FillMethod::Radial360: {
        if (fill >= 1) { quad(r); break; }
        const float full = 2 * std::numbers::pi_v<float>;
        float start = float(fillOrigin) * full / 4;  // 0 top, 1 right, 2 bottom, 3 left
        float sweep = fill * full * (fillClockwise ? 1.0f : -1.0f);
        // Edge points between consecutive corners lie on one straight side, so the fan
        // only needs the start, the corners passed and the end to be exact.
        float a0 = std::atan2(r.w * 0.5f, r.h * 0.5f);
        float corners[4] = {a0, std::numbers::pi_v<float> - a0, std::numbers::pi_v<float> + a0, full - a0};
        std::vector<float> angles{0.0f};
        for (int turn = 0; turn < 2; ++turn)
            for (float c : corners) {
                // Corner offsets from the start in the sweep direction.
                float rel = fillClockwise ? c - start : start - c;
                rel = std::fmod(rel + 2 * full, full) + turn * full;
                if (rel > 0 && rel < std::fabs(sweep)) angles.push_back(rel);
            }
        std::sort(angles.begin(), angles.end());
        angles.push_back(std::fabs(sweep));
        Vec2 c = r.center();
        int centre = m.addVertex(c, color, uvAt(r, c, sprite));
        for (size_t i = 0; i < angles.size(); ++i) {
            float a = start + (fillClockwise ? angles[i] : -angles[i]);
            Vec2 p = edgePoint(r, a);
            m.addVertex(p, color, uvAt(r, p, sprite));
            if (i > 0) m.addTriangle(centre, centre + int(i), centre + int(i) + 1);
        }
        break;
    }
    }
    return m;
}

void Image::draw(DrawContext& ctx) {
    Mesh m = buildMesh();
    TextureId texture = sprite ? sprite->texture : kNoTexture;
    if (outline.enabled && (outline.distance.x != 0 || outline.distance.y != 0) && !m.vertices.empty()) {
        // The copies keep the shape's own alpha (a faded image has a faded rim).
        Mesh rim = m;
        const Vec2 d = outline.distance;
        const Vec2 shifts[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
        for (Vec2 shift : shifts) {
            for (size_t i = 0; i < m.vertices.size(); ++i) {
                rim.vertices[i].position = m.vertices[i].position + shift;
                Color c = outline.color;
                rim.vertices[i].color = c.withAlpha(c.a * m.vertices[i].color.a);
            }
            ctx.addMesh(rim, texture);
        }
    }
    ctx.addMesh(m, texture);
}

void RawImage::draw(DrawContext& ctx) {
    Mesh m;
    Rect r = canvasRect();
    Vec2 pts[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    Vec2 uvs[4] = {{uvRect.x, uvRect.yMax()}, {uvRect.xMax(), uvRect.yMax()}, {uvRect.xMax(), uvRect.y}, {uvRect.x, uvRect.y}};
    for (int i = 0; i < 4; ++i) m.addVertex(pts[i], color, uvs[i]);
    m.addTriangle(0, 1, 2);
    m.addTriangle(0, 2, 3);
    ctx.addMesh(m, texture);
}

void ShapeImage::place(Mesh& m) const {
    const Rect r = canvasRect();
    const float side = std::min(r.w, r.h);
    const Vec2 origin{r.x + (r.w - side) * 0.5f, r.y + (r.h - side) * 0.5f};
    for (Vertex& v : m.vertices) {
        v.position = origin + v.position * side;
        v.color = v.color * color;
    }
}

Mesh ShapeImage::buildMesh() const {
    Mesh m;
    if (!shape) return m;
    m = shape->mesh;
    place(m);
    return m;
}

void ShapeImage::draw(DrawContext& ctx) {
    if (!shape || shape->mesh.indices.empty()) return;
    // Placed in a buffer kept from the last frame: an icon costs no allocation per frame.
    placed_.vertices.assign(shape->mesh.vertices.begin(), shape->mesh.vertices.end());
    placed_.indices.assign(shape->mesh.indices.begin(), shape->mesh.indices.end());
    place(placed_);
    ctx.addMesh(placed_);
}

bool Icon::resolve() {
    if (shape && shape->name == icon) return true;
    const ShapeSprite* found = source && !icon.empty() ? source(icon) : nullptr;
    if (!found) {
        shape.reset();
        return false;
    }
    shape = *found;
    // The picture is known by the name it was asked for.
    shape->name = icon;
    return true;
}

void Icon::draw(DrawContext& ctx) {
    if (resolve()) ShapeImage::draw(ctx);
}

}  // namespace engine::ui
