#pragma once
// The colour each side wears, so friend and foe read apart at a glance: every figure gets a
// band over its torso in its side's colour, the same as its side's statue sash. The colour
// belongs to the side's end of the field, so both devices of a match paint a side alike.
// Display only: no rule and no match state reads it.
#include <cstdint>

#include "platform/skeleton/attachment.h"

namespace platform {
class SkeletonRenderer;
}

namespace ardenfall {

// The left side (direction +1) wears blue, the right side red.
platform::Color SideColour(std::int32_t direction);

// Puts the band on the figure's "torso" slot, along the torso's own shape; false (nothing
// drawn) for a figure without a torso shape.
bool WearSideColour(platform::SkeletonRenderer& figure, std::int32_t direction);

}  // namespace ardenfall
