/*
 * Walks the slots in draw order and appends their geometry to a draw list. Shape parts are first
 * turned into a convex outline in bone space, then fanned into triangles in world space; sprites
 * become four transformed corners. Runs record the order in which the two kinds follow each other.
 * Both draw functions append without clearing, so several figures can share one list, and both
 * borrow the same per-thread outline buffer, which holds one part at a time.
 */
#include "platform/skeleton/skeleton_draw.h"

#include <cmath>
#include <numbers>

namespace platform {
namespace {

Color multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

class Emitter {
public:
    Emitter(SkeletonDrawList& out, const Bone& bone, Color color) : out_(out), bone_(bone), color_(color) {}

    // A convex fan around its first point, in bone space.
    void fan(const std::vector<Vec2>& points) {
        // Fewer than three points enclose no area. Otherwise n points give n - 2 triangles: a
        // square yields two, or six vertices.
        if (points.size() < 3) return;
        const Vec2 first = bone_.localToWorld(points[0]);
        Vec2 previous = bone_.localToWorld(points[1]);
        for (size_t i = 2; i < points.size(); ++i) {
            const Vec2 current = bone_.localToWorld(points[i]);
            push(first);
            push(previous);
            push(current);
            previous = current;
        }
    }

private:
    void push(Vec2 p) { out_.vertices.push_back({p.x, p.y, color_}); }

    SkeletonDrawList& out_;
    const Bone& bone_;
    Color color_;
};

// Both ends are included, so this appends segments + 1 points. segments must be at least 1 because
// it is the divisor. Angles are in radians.
void arc(std::vector<Vec2>& points, Vec2 center, float radius, float from, float to, int segments) {
    for (int i = 0; i <= segments; ++i) {
        const float angle = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
        points.push_back({center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)});
    }
}

void outline(const ShapePart& part, int segments, std::vector<Vec2>& points) {
    constexpr float pi = std::numbers::pi_v<float>;
    points.clear();
    switch (part.kind) {
        case ShapePart::Kind::Polygon:
            points = part.points;
            return;
        case ShapePart::Kind::Circle:
            // Stops one step short of the full turn so the first point is not repeated. With
            // segments = 12 this makes 24 points 15 degrees apart, the last at 345.
            arc(points, part.center, part.radius, 0, 2 * pi * (1 - 1.0f / static_cast<float>(2 * segments)), 2 * segments - 1);
            return;
        case ShapePart::Kind::Capsule:
        case ShapePart::Kind::Line: {
            // Both kinds need exactly the two end points the JSON reader stores; the indices are
            // not checked here.
            const Vec2 a = part.points[0], b = part.points[1];
            const float angle = std::atan2(b.y - a.y, b.x - a.x);
            if (part.kind == ShapePart::Kind::Line) {
                // (nx, ny) is the left-hand normal scaled to half the line's width, so the ends
                // are cut square at a and b.
                const float nx = -std::sin(angle) * part.radius, ny = std::cos(angle) * part.radius;
                points = {{a.x - nx, a.y - ny}, {b.x - nx, b.y - ny}, {b.x + nx, b.y + ny}, {a.x + nx, a.y + ny}};
                return;
            }
            // Half a turn around b, then the other half around a. The fan joins the two arcs,
            // which forms the capsule's straight sides.
            arc(points, b, part.radius, angle - pi / 2, angle + pi / 2, segments);
            arc(points, a, part.radius, angle + pi / 2, angle + 3 * pi / 2, segments);
            return;
        }
    }
}

// Outline points of one part at a time, kept between draws: every figure is drawn each frame.
std::vector<Vec2>& OutlineScratch() {
    // Each outline() call overwrites the buffer, so a part must be emitted before the next one is
    // outlined.
    thread_local std::vector<Vec2> points;
    return points;
}

}  // namespace

void SkeletonDrawList::clear() {
    vertices.clear();
    runs.clear();
    sprites.clear();
}

void drawSkeleton(const Skeleton& skeleton, SkeletonDrawList& out, int segments,
                  const std::vector<SlotOverlay>& overlays) {
    std::vector<Vec2>& points = OutlineScratch();
    const auto& slots = skeleton.slots();
    const auto& bones = skeleton.bones();
    for (const int index : skeleton.drawOrder()) {
        const Slot& slot = slots[index];
        const Attachment* attachment = slot.attachment;
        if (!attachment) continue;
        const Bone& bone = bones[slot.bone];
        const Color slotColor = multiply(skeleton.color, slot.color);
        // Skips the whole slot, overlays included, once the skeleton's or the slot's alpha brings
        // the product to zero.
        if (slotColor.a <= 0) continue;
        if (attachment->kind == Attachment::Kind::Sprite) {
            SkeletonSpriteQuad quad;
            quad.image = attachment->image;
            quad.color = slotColor;
            const float r = attachment->rotation * std::numbers::pi_v<float> / 180;
            const float hw = attachment->width / 2, hh = attachment->height / 2;
            const Vec2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
            // Each corner turns about the sprite's centre before the offset is added. For a 4 by 2
            // sprite at 90 degrees, corner (-2, -1) becomes (1, -2) plus the offset.
            for (int i = 0; i < 4; ++i) {
                const Vec2 p{attachment->offset.x + local[i].x * std::cos(r) - local[i].y * std::sin(r),
                             attachment->offset.y + local[i].x * std::sin(r) + local[i].y * std::cos(r)};
                quad.corners[i] = bone.localToWorld(p);
            }
            // The run must be pushed before the quad, while sprites.size() is still the index the
            // quad will get.
            out.runs.push_back({static_cast<int>(out.vertices.size()), 0, static_cast<int>(out.sprites.size())});
            out.sprites.push_back(std::move(quad));
            continue;
        }
        const int first = static_cast<int>(out.vertices.size());
        for (const ShapePart& part : attachment->parts) {
            outline(part, segments, points);
            Emitter(out, bone, multiply(slotColor, part.color)).fan(points);
        }
        for (const SlotOverlay& overlay : overlays) {
            if (overlay.slot != index) continue;
            for (const ShapePart& part : overlay.shape.parts) {
                outline(part, segments, points);
                Emitter(out, bone, multiply(slotColor, part.color)).fan(points);
            }
        }
        const int count = static_cast<int>(out.vertices.size()) - first;
        // A shape without parts or matching overlays leaves no run behind. A run that does get
        // added may extend the last run of an earlier figure in the same list.
        if (count == 0) continue;
        // Neighbouring shape slots share one run so the renderer issues fewer draws.
        if (!out.runs.empty() && out.runs.back().sprite < 0 &&
            out.runs.back().firstVertex + out.runs.back().vertexCount == first)
            out.runs.back().vertexCount += count;
        else
            out.runs.push_back({first, count, -1});
    }
}

void drawShape(const Attachment& shape, float x, float y, float rotation, float scaleX, float scaleY, Color tint,
               SkeletonDrawList& out, int segments) {
    BoneData data;
    Bone placed;
    placed.data = &data;
    const float r = rotation * std::numbers::pi_v<float> / 180;
    // Scale applies first, then rotation. With rotation 90 and scaleX -1, a is about 0 and c is
    // -1, so the shape's +x points to world -y.
    placed.a = std::cos(r) * scaleX;
    placed.b = -std::sin(r) * scaleY;
    placed.c = std::sin(r) * scaleX;
    placed.d = std::cos(r) * scaleY;
    placed.worldX = x;
    placed.worldY = y;
    const int first = static_cast<int>(out.vertices.size());
    std::vector<Vec2>& points = OutlineScratch();
    for (const ShapePart& part : shape.parts) {
        outline(part, segments, points);
        Emitter(out, placed, multiply(tint, part.color)).fan(points);
    }
    const int count = static_cast<int>(out.vertices.size()) - first;
    if (count > 0) out.runs.push_back({first, count, -1});
}

}  // namespace platform
