#include "engine/ui/aspect_ratio_fitter.h"

#include <cmath>

#include "engine/ui/widget_reader.h"

namespace engine::ui {

template <>
struct EnumNames<AspectMode> {
    static constexpr std::pair<const char*, AspectMode> values[] = {
        {"none", AspectMode::None},
        {"widthControlsHeight", AspectMode::WidthControlsHeight},
        {"heightControlsWidth", AspectMode::HeightControlsWidth},
        {"fitInParent", AspectMode::FitInParent},
        {"envelopeParent", AspectMode::EnvelopeParent}};
};

}  // namespace engine::ui

namespace engine {

template <>
struct FieldCodec<ui::AspectMode> : ui::NamedEnumCodec<ui::AspectMode> {
    static constexpr const char* name = "aspect mode";
};

}  // namespace engine

namespace engine::ui {

Rect AspectRatioFitter::Fit(const Rect& available, AspectMode mode, float ratio) {
    if (mode == AspectMode::None || !(ratio > 0.0f) || !std::isfinite(ratio)) return available;
    float w = available.w, h = available.h;
    switch (mode) {
        case AspectMode::WidthControlsHeight: h = w / ratio; break;
        case AspectMode::HeightControlsWidth: w = h * ratio; break;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            // The box is wider than the rect's own ratio exactly when the width limits it.
            const bool widthLimits = available.w < available.h * ratio;
            const bool useWidth = mode == AspectMode::FitInParent ? widthLimits : !widthLimits;
            if (useWidth) h = w / ratio;
            else w = h * ratio;
            break;
        }
        case AspectMode::None: break;
    }
    const Vec2 c = available.center();
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

void AspectRatioFitter::layoutChildren() {
    if (aspectMode == AspectMode::None) return;
    const Rect own = canvasRect();
    const Rect box = Fit({0.0f, 0.0f, own.w, own.h}, aspectMode, aspectRatio);
    for (const auto& child : children()) {
        if (!child->active) continue;
        RectTransform& r = child->rect;
        r.anchorMin = r.anchorMax = {0.0f, 0.0f};
        r.sizeDelta = {box.w, box.h};
        r.anchoredPosition = {box.x + box.w * r.pivot.x, box.y + box.h * r.pivot.y};
        r.localScale = {1.0f, 1.0f};
    }
}

void registerAspectRatioFitter() {
    registerUiComponents();
    auto& widgets = WidgetRegistry::instance();
    if (widgets.find("AspectRatioFitter")) return;
    widgets.add<AspectRatioFitter>("AspectRatioFitter")
        .base<Widget>()
        .field("aspectMode", &AspectRatioFitter::aspectMode)
        .field("aspectRatio", &AspectRatioFitter::aspectRatio);
}

}  // namespace engine::ui
