#pragma once
// Places the active children of an element in a row, a column or a grid, with padding,
// spacing and alignment. Child sizes are their own size deltas (canvas units).
#include "engine/ui/widget.h"

namespace engine::ui {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

enum class ChildAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class LayoutGroup : public Widget {
public:
    using Widget::Widget;
    Padding padding;
    ChildAlignment childAlignment = ChildAlignment::UpperLeft;

protected:
    std::vector<Widget*> laidOutChildren() const;
    // Places a child's rect so its box (canvas units, relative to this element's top-left, y down) is `box`.
    void place(Widget& child, Rect boxFromTopLeft) const;
    Vec2 alignmentFactor() const;  // 0..1 horizontally (left..right) and vertically (top..bottom)
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    using LayoutGroup::LayoutGroup;
    float spacing = 0;
    void layoutChildren() override;
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    using LayoutGroup::LayoutGroup;
    float spacing = 0;
    void layoutChildren() override;
};

class GridLayoutGroup : public LayoutGroup {
public:
    using LayoutGroup::LayoutGroup;
    Vec2 cellSize{100, 100};
    Vec2 spacing;
    // Columns per row; 0 fits as many as the width allows.
    int constraintCount = 0;
    void layoutChildren() override;
};

}  // namespace engine::ui
