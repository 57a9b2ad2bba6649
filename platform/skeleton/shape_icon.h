#pragma once
// Vector pictures for the interface: a shape, or a figure in one pose, turned into a
// ShapeSprite (triangles in the unit box) that an interface image draws at any size.
#include <memory>
#include <string>

#include "engine/ui/fwd.h"

#include "engine/ui/image.h"
#include "platform/skeleton/attachment.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/skeleton/skeleton_draw.h"

namespace platform {

// The triangle runs of `list` fitted into the unit box: their bounds fill it, centred and
// kept square, so a picture drawn off 0 or larger than its neighbours still fits its widget.
// Sprite runs are left out. Empty when the list has no triangles.
engine::ui::ShapeSprite FitToUnitBox(const SkeletonDrawList& list, std::string name);

// A shape (an icon): circles with 32 sides, round at any size on screen.
engine::ui::ShapeSprite ShapeIcon(const Attachment& shape);

// The figure of `data` in the pose `animation` holds `time` seconds in (the set-up pose when
// the skeleton has no such animation), dressed in `skin` when it has one. Named `name`.
engine::ui::ShapeSprite FigureIcon(const std::shared_ptr<const SkeletonData>& data, const std::string& animation,
                                   float time, const std::string& skin, std::string name);

// A figure standing in an interface ("Figure" in templates): the skeleton at `skeleton`
// (read through the figures' data source) posed as FigureIcon poses it, fitted into the
// rect like any ShapeImage. Nothing is drawn while the skeleton cannot be read.
class FigureImage : public engine::ui::ShapeImage {
public:
    explicit FigureImage(std::string name = "Figure") : ShapeImage(std::move(name)) { raycastTarget = false; }

    std::string skeleton;
    std::string animation;
    float time = 0.0f;
    std::string skin;

    // Poses the figure when its fields changed since the last pose; true once it shows one.
    bool resolve();
    void draw(engine::ui::DrawContext& ctx) override;

private:
    std::string posed_;
};

// Registers the "Figure" widget (idempotent); registerSkeletonComponents does it too.
void registerFigureWidget();

}  // namespace platform
