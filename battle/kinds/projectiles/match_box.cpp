/*
 * Decides in whole numbers which part of a unit or structure an arrow's head touches. Float
 * positions, sizes and scales are converted to Q12 as a box is built, and from there on the tests
 * compare integers. The head box is reduced to its four corners, which are then looked up in the
 * target's boxes; a target box lying wholly between the corners is therefore not touched. No state
 * is kept between calls.
 */
#include "battle/kinds/projectiles/match_box.h"

#include <cmath>

#include "battle/core/fixedpoint/q12.h"
#include "battle/core/units/unit_skeleton.h"
#include "engine/core/transform.h"

namespace ardenfall::MatchBoxes {

using FixedPoint::FloatToQ12OrMin;

namespace {
// Products in 64 bits: a large figure scale must not wrap a half size into a negative one.
std::int32_t Half(std::int32_t size, std::int32_t scale) {
    // The divisor 8192 is 4096 to bring the product back to Q12, times 2 for the half: size 4096
    // at scale 6144 gives 3072, or 0.75 units.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(size) * scale / 8192);
}
std::int32_t Scaled(std::int32_t v, std::int32_t scale) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(v) * scale / 4096);
}
}  // namespace

// A negative half size puts the lower bound above the upper one, so such a box holds no point; a
// zero half size still holds its centre.
bool Contains(const Box& b, Point p) {
    return b.centre.x - b.halfWidth <= p.x && p.x <= b.centre.x + b.halfWidth && b.centre.y - b.halfHeight <= p.y &&
           p.y <= b.centre.y + b.halfHeight;
}

std::array<Point, 4> Corners(const Box& h) {
    const Point c = h.centre;
    return {{{c.x + h.halfWidth, c.y + h.halfHeight},
             {c.x + h.halfWidth, c.y - h.halfHeight},
             {c.x - h.halfWidth, c.y + h.halfHeight},
             {c.x - h.halfWidth, c.y - h.halfHeight}}};
}

Box HeadOfArrow(engine::Vec3 centre, float width, float height, float scaleX, float scaleY) {
    Box b;
    b.centre = {FloatToQ12OrMin(centre.x), FloatToQ12OrMin(centre.y)};
    // A flipped arrow has a negative scale; without fabs its half size would turn negative and the
    // box could touch nothing.
    b.halfWidth = Half(FloatToQ12OrMin(width), FloatToQ12OrMin(std::fabs(scaleX)));
    b.halfHeight = Half(FloatToQ12OrMin(height), FloatToQ12OrMin(std::fabs(scaleY)));
    return b;
}

std::int32_t FigureScaleQ12(const Unit& unit) {
    if (!unit.skeletonAnimation) return 4096;
    return FloatToQ12OrMin(std::fabs(unit.skeletonAnimation->transform().localScale().x));
}

Box UnitBox(const Unit& unit, const Rect& r) {
    // A kind without this box cannot be touched through it.
    if (r.width == 0.0f && r.height == 0.0f) return {{}, -1, -1};
    const std::int32_t s = FigureScaleQ12(unit);
    const engine::Vec3 p = unit.Position();
    // Mirroring comes from directionFacing because FigureScaleQ12 drops the sign of the scale; a
    // facing of 0 counts as +1.
    const std::int32_t facing = unit.directionFacing < 0.0f ? -1 : 1;
    Box b;
    // Only the offset is mirrored, not the position: x 0.5 and width 1 put the centre 4096 ahead
    // of the feet, or 4096 to the left when facing is -1.
    b.centre.x = FloatToQ12OrMin(p.x) + facing * Scaled(FloatToQ12OrMin(r.x + r.width / 2), s);
    b.centre.y = FloatToQ12OrMin(p.y) + Scaled(FloatToQ12OrMin(r.y + r.height / 2), s);
    b.halfWidth = Half(FloatToQ12OrMin(r.width), s);
    b.halfHeight = Half(FloatToQ12OrMin(r.height), s);
    return b;
}

Box BodyBox(const Unit& unit) { return UnitBox(unit, unit.matchBodyCollider); }
Box HeadBox(const Unit& unit) { return UnitBox(unit, unit.matchHeadCollider); }

Box StructureBox(const Unit& structure, const Rect& r) {
    const engine::Vec3 p = structure.Position();
    Box b;
    b.centre.x = FloatToQ12OrMin(p.x) + FloatToQ12OrMin(r.x + r.width / 2);
    b.centre.y = FloatToQ12OrMin(p.y) + FloatToQ12OrMin(r.y + r.height / 2);
    b.halfWidth = FloatToQ12OrMin(r.width) / 2;
    b.halfHeight = FloatToQ12OrMin(r.height) / 2;
    return b;
}

std::vector<Box> StructureBoxes(const Unit& structure) {
    std::vector<Box> out;
    out.reserve(structure.matchBoxes.size());
    for (const Rect& r : structure.matchBoxes) out.push_back(StructureBox(structure, r));
    return out;
}

// Corner order outranks the head: corner 0 in the body and corner 1 in the head is a body hit at
// corner 0.
UnitTouch FirstTouch(const std::array<Point, 4>& corners, const Box& head, const Box& body) {
    for (int i = 0; i < 4; ++i) {
        if (Contains(head, corners[static_cast<std::size_t>(i)])) return {Touch::Head, i};
        if (Contains(body, corners[static_cast<std::size_t>(i)])) return {Touch::Body, i};
    }
    return {};
}

int FirstStructureBox(const std::array<Point, 4>& corners, const std::vector<Box>& boxes) {
    for (std::size_t b = 0; b < boxes.size(); ++b)
        for (const Point& p : corners)
            if (Contains(boxes[b], p)) return static_cast<int>(b);
    return -1;
}

// Must keep the search order of FirstStructureBox, box before corner, so that both give the same
// index into matchBoxes.
int FirstBoxOf(const std::array<Point, 4>& corners, const Unit& structure) {
    for (std::size_t b = 0; b < structure.matchBoxes.size(); ++b) {
        const Box box = StructureBox(structure, structure.matchBoxes[b]);
        for (const Point& p : corners)
            if (Contains(box, p)) return static_cast<int>(b);
    }
    return -1;
}

}  // namespace ardenfall::MatchBoxes
