/*
 * Keeps a number within a range and turns pointer positions into it. A press or drag is mapped
 * across the slider's screen rectangle to a fraction, which goes through setNormalizedValue() to
 * set(), the one place value_ changes. The picture follows at the next layout, when
 * layoutChildren() anchors the fill and handle at the same fraction.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue == minValue) return 0;
    // A reversed range works too: from 10 to 0, a value of 8 gives -2 / -10 = 0.2.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::set(float v, bool notify) {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) return;
    value_ = v;
    if (notify) {
        // Copied so that a listener may add or remove listeners while the loop runs.
        auto listeners = onValueChanged;
        for (auto& f : listeners)
            if (f) f(v);
    }
}

bool Slider::wants(PointerEventType type) const {
    return type == PointerEventType::BeginDrag || type == PointerEventType::Drag || Selectable::wants(type);
}

void Slider::setFromPointer(Vec2 screen) {
    Rect r = screenRect();
    if (r.w <= 0) return;
    setNormalizedValue(std::clamp((screen.x - r.x) / r.w, 0.0f, 1.0f));
}

void Slider::onPointerEvent(PointerEventType type, PointerEventData& d) {
    if (interactableInHierarchy() && (type == PointerEventType::Down || type == PointerEventType::Drag))
        setFromPointer(d.position);
    Selectable::onPointerEvent(type, d);
}

void Slider::layoutChildren() {
    float t = normalizedValue();
    if (fillRect) {
        fillRect->rect.anchorMin = {0, 0};
        fillRect->rect.anchorMax = {t, 1};
        fillRect->rect.setOffsets({}, {});
    }
    if (handleRect) {
        handleRect->rect.anchorMin = {t, 0};
        handleRect->rect.anchorMax = {t, 1};
        handleRect->rect.anchoredPosition = {0, 0};
        handleRect->rect.sizeDelta.y = 0;
    }
}

}  // namespace engine::ui
