#pragma once
// The integer box test of arrows in a match: every device decides a hit from the same Q12
// numbers. A box is a Q12 centre and Q12 half sizes; a corner on an edge counts as inside.
#include <array>
#include <cstdint>
#include <vector>

#include "battle/core/units/unit.h"

namespace ardenfall::MatchBoxes {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct Box {
    Point centre;
    std::int32_t halfWidth = 0;
    std::int32_t halfHeight = 0;
};

// Bounds included on all four sides.
bool Contains(const Box& box, Point p);

// The corners of the arrow's head box in test order: (+,+), (+,-), (-,+), (-,-).
std::array<Point, 4> Corners(const Box& head);

// The arrow's head box: centre in Q12, half size = trunc(size x 4096) x trunc(scale x 4096) / 8192.
Box HeadOfArrow(engine::Vec3 centre, float width, float height, float scaleX, float scaleY);

// A unit's box from its [x, y, width, height] about the feet: the centre mirrored by facing,
// both centre offset and half sizes scaled by the figure's x scale.
Box UnitBox(const Unit& unit, const Rect& rect);
Box BodyBox(const Unit& unit);
Box HeadBox(const Unit& unit);
// A structure's box: about its position, neither scaled nor mirrored.
Box StructureBox(const Unit& structure, const Rect& rect);
// The figure's x scale in Q12 (4096 without a figure); never negative.
std::int32_t FigureScaleQ12(const Unit& unit);

enum class Touch { None, Head, Body };
struct UnitTouch {
    Touch touch = Touch::None;
    int corner = -1;
};
// Corners in order; for each corner the head box before the body box. The first corner that
// is in either box decides.
UnitTouch FirstTouch(const std::array<Point, 4>& corners, const Box& head, const Box& body);

// The first box (in list order) holding any corner (corners in order per box); -1 for none.
int FirstStructureBox(const std::array<Point, 4>& corners, const std::vector<Box>& boxes);
std::vector<Box> StructureBoxes(const Unit& structure);
// The same over a structure's own boxes, without building the list.
int FirstBoxOf(const std::array<Point, 4>& corners, const Unit& structure);

}  // namespace ardenfall::MatchBoxes
