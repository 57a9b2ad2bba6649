/*
 * Works out a box for each active child, measured down from the element's top-left corner, and
 * writes it into the child's RectTransform. Each layoutChildren measures the block of children,
 * shifts it by the alignment factor within the padded area, then places them in order. Rows and
 * columns keep a child's sizeDelta, while the grid replaces it with cellSize.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

std::vector<Widget*> LayoutGroup::laidOutChildren() const {
    std::vector<Widget*> out;
    for (auto& c : children())
        if (c->active) out.push_back(c.get());
    return out;
}

Vec2 LayoutGroup::alignmentFactor() const {
    // The enum runs row by row, three to a row: MiddleRight is 5, so 5 % 3 = 2 gives 1.0 across
    // and 5 / 3 = 1 gives 0.5 down.
    int a = static_cast<int>(childAlignment);
    return {float(a % 3) * 0.5f, float(a / 3) * 0.5f};
}

void LayoutGroup::place(Widget& child, Rect box) const {
    child.rect.anchorMin = child.rect.anchorMax = {0, 1};
    child.rect.sizeDelta = {box.w, box.h};
    Vec2 pivot = child.rect.pivot;
    // Negated because anchored positions run y up. With a centred pivot, a 100 by 40 box at (10,
    // 20) gets (60, -40).
    child.rect.anchoredPosition = {box.x + box.w * pivot.x, -(box.y + box.h * (1 - pivot.y))};
}

void HorizontalLayoutGroup::layoutChildren() {
    auto kids = laidOutChildren();
    Rect r = canvasRect();
    float total = 0;
    for (Widget* k : kids) total += k->rect.sizeDelta.x;
    // The max keeps the unsigned count from wrapping around when there are no children.
    total += spacing * float(std::max<size_t>(kids.size(), 1) - 1);
    Vec2 a = alignmentFactor();
    float innerW = r.w - padding.left - padding.right, innerH = r.h - padding.top - padding.bottom;
    // Children wider than the inner width make the slack negative: left-aligned rows then spill to
    // the right, centred ones to both sides.
    float x = padding.left + (innerW - total) * a.x;
    for (Widget* k : kids) {
        Vec2 s = k->rect.sizeDelta;
        place(*k, {x, padding.top + (innerH - s.y) * a.y, s.x, s.y});
        x += s.x + spacing;
    }
}

void VerticalLayoutGroup::layoutChildren() {
    auto kids = laidOutChildren();
    Rect r = canvasRect();
    float total = 0;
    for (Widget* k : kids) total += k->rect.sizeDelta.y;
    total += spacing * float(std::max<size_t>(kids.size(), 1) - 1);
    Vec2 a = alignmentFactor();
    float innerW = r.w - padding.left - padding.right, innerH = r.h - padding.top - padding.bottom;
    float y = padding.top + (innerH - total) * a.y;
    for (Widget* k : kids) {
        Vec2 s = k->rect.sizeDelta;
        place(*k, {padding.left + (innerW - s.x) * a.x, y, s.x, s.y});
        y += s.y + spacing;
    }
}

void GridLayoutGroup::layoutChildren() {
    auto kids = laidOutChildren();
    Rect r = canvasRect();
    float innerW = r.w - padding.left - padding.right;
    // The last column needs no gap after it, hence the extra spacing: an inner width of 320 with
    // cells of 100 and gaps of 10 fits 330 / 110 = 3.
    int cols = constraintCount > 0 ? constraintCount
                                   : std::max(1, int(std::floor((innerW + spacing.x) / (cellSize.x + spacing.x))));
    int n = static_cast<int>(kids.size());
    // Rounds up: 7 children in 3 columns take 3 rows.
    int rows = (n + cols - 1) / std::max(cols, 1);
    int usedCols = std::min(cols, std::max(n, 1));
    float gridW = usedCols * cellSize.x + (usedCols - 1) * spacing.x;
    float gridH = rows * cellSize.y + std::max(rows - 1, 0) * spacing.y;
    Vec2 a = alignmentFactor();
    float innerH = r.h - padding.top - padding.bottom;
    float x0 = padding.left + (innerW - gridW) * a.x, y0 = padding.top + (innerH - gridH) * a.y;
    for (int i = 0; i < n; ++i) {
        int cx = i % cols, cy = i / cols;
        place(*kids[i], {x0 + cx * (cellSize.x + spacing.x), y0 + cy * (cellSize.y + spacing.y), cellSize.x, cellSize.y});
    }
}

}  // namespace engine::ui
