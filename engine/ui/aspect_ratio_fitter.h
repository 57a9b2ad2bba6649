#pragma once
// Keeps content at a width-to-height ratio inside this element: each active child is
// placed on the fitted box (a screenshot of the game camera shown without stretching,
// letterboxed in its frame). The children's own rects are rewritten at each layout.
#include "engine/ui/widget.h"

namespace engine::ui {

enum class AspectMode {
    None,                 // children keep their own rects
    WidthControlsHeight,  // full width, height = width / ratio
    HeightControlsWidth,  // full height, width = height * ratio
    FitInParent,          // the largest box of the ratio inside the rect
    EnvelopeParent,       // the smallest box of the ratio covering the rect
};

class AspectRatioFitter : public Widget {
public:
    explicit AspectRatioFitter(std::string name = "AspectRatioFitter") : Widget(std::move(name)) {}

    AspectMode aspectMode = AspectMode::FitInParent;
    // Width / height; a ratio that is not positive (or not finite) fits nothing.
    float aspectRatio = 1.0f;

    // The fitted box inside `available` (same units), centred; `available` itself for
    // None or an unusable ratio.
    static Rect Fit(const Rect& available, AspectMode mode, float ratio);

    void layoutChildren() override;
};

// Makes "AspectRatioFitter" known to widget data ("aspectMode": "none" |
// "widthControlsHeight" | "heightControlsWidth" | "fitInParent" | "envelopeParent",
// "aspectRatio"); idempotent.
void registerAspectRatioFitter();

}  // namespace engine::ui
