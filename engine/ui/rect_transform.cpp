/*
 * Resolves anchors, pivot, size delta and scale into a rectangle within the parent, and converts
 * to and from corner offsets, which leave localScale out.
 */
#include "engine/ui/rect_transform.h"

namespace engine::ui {

Vec2 RectTransform::size(const Rect& parent) const {
    // Anchors from 0 to 1 in a 200-wide parent with a sizeDelta.x of -16 give 184; equal anchors
    // leave just sizeDelta.
    return {(anchorMax.x - anchorMin.x) * parent.w + sizeDelta.x, (anchorMax.y - anchorMin.y) * parent.h + sizeDelta.y};
}

Rect RectTransform::compute(const Rect& parent) const {
    Vec2 aMin{parent.x + anchorMin.x * parent.w, parent.y + anchorMin.y * parent.h};
    Vec2 aMax{parent.x + anchorMax.x * parent.w, parent.y + anchorMax.y * parent.h};
    Vec2 s = size(parent);
    Vec2 pivotPos = aMin + Vec2{(aMax.x - aMin.x) * pivot.x, (aMax.y - aMin.y) * pivot.y} + anchoredPosition;
    Vec2 scaled{s.x * localScale.x, s.y * localScale.y};
    // The pivot point stays put under scaling: a 100-wide box with its centred pivot at x = 50 and
    // scale 2 spans -50 to 150.
    return {pivotPos.x - scaled.x * pivot.x, pivotPos.y - scaled.y * pivot.y, scaled.x, scaled.y};
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition - Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y}; }

Vec2 RectTransform::offsetMax() const { return offsetMin() + sizeDelta; }

void RectTransform::setOffsets(Vec2 offMin, Vec2 offMax) {
    // With the anchors fixed, the corners' offsets fix size delta and anchored position.
    sizeDelta = offMax - offMin;
    // Reads the sizeDelta set just above, so the order matters.
    anchoredPosition = offMin + Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
}

RectTransform RectTransform::stretch(Vec2 offMin, Vec2 offMax) {
    RectTransform r;
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.setOffsets(offMin, offMax);
    return r;
}

RectTransform RectTransform::fixed(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
    RectTransform r;
    r.anchorMin = r.anchorMax = anchor;
    r.pivot = pivot;
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return r;
}

}  // namespace engine::ui
