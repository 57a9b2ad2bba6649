#pragma once
// Placement of an interface element inside its parent's rectangle: anchors (0..1 of the
// parent), pivot (0..1 of itself), anchored position (pivot relative to the anchor
// point), size delta (size beyond the anchors' span) and a local scale about the pivot.
// Canvas units, y up, origin at the parent's bottom-left.
#include "engine/render/vec2.h"

namespace engine::ui {

struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
    Vec2 localScale{1, 1};

    // Its rectangle inside `parent` (both in the same units).
    Rect compute(const Rect& parent) const;
    // Size it has inside `parent`.
    Vec2 size(const Rect& parent) const;

    // Offsets of the lower-left and upper-right corners from their anchors.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void setOffsets(Vec2 offsetMin, Vec2 offsetMax);

    // Helpers for common set-ups.
    static RectTransform stretch(Vec2 offsetMin = {}, Vec2 offsetMax = {});
    static RectTransform fixed(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
};

}  // namespace engine::ui
