#pragma once
// A unit's figure tracks as the unit rules read them: track 0 the body, 1 the block
// overlay, 3 the hit reactions.
#include <cstdint>

#include "battle/core/fixedpoint/q12.h"
#include "battle/core/units/unit.h"

namespace ardenfall::unit_tracks {

// The figure's animation state; none without a figure.
inline platform::AnimationState* AnimState(const Unit& unit) {
    SkeletonAnimation* skeleton = unit.skeletonAnimation;
    return skeleton && skeleton->hasSkeleton() ? &skeleton->state() : nullptr;
}

inline TrackEntry* Current(const Unit& unit, int track) {
    platform::AnimationState* state = AnimState(unit);
    return state ? state->getCurrent(track) : nullptr;
}

// fix(length) of what plays on the track now; 0 when nothing does.
inline std::int32_t FullLength(const Unit& unit, int track) {
    const TrackEntry* e = Current(unit, track);
    return e ? FixedPoint::FloatToQ12(e->duration()) : 0;
}

}  // namespace ardenfall::unit_tracks
