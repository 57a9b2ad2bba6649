#pragma once
// Vector pictures for the interface: a shape, or a figure in one pose, turned into a
// ShapeSprite (triangles in the unit box) that an interface image draws at any size.
#include <memory>
#include <string>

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

}  // namespace platform
