#pragma once
// The skeletal-animation runtime and 2D engine parts a unit refers to, under the names
// the unit rules use. A unit's figure is one skeleton renderer on a child object: it is
// the unit's skeleton animation and its skeleton renderer at once.
#include "engine/render/renderer.h"
#include "platform/skeleton/animation.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_renderer.h"

namespace ardenfall {

using SkeletonAnimation = platform::SkeletonRenderer;
using SkeletonRenderer = platform::SkeletonRenderer;
using SkeletonSlot = platform::Slot;
using TrackEntry = platform::TrackEntry;
using AnimationEvent = platform::AnimationEvent;
using SkeletonAnimationClip = platform::Animation;
using MeshRenderer = engine::Renderer;

// A figure drawn in a menu (armory, skin shop): the same runtime, kept a distinct type so
// the unit's slot set-up for menus stays apart from its battle figure's.
class SkeletonGraphic : public platform::SkeletonRenderer {};

}  // namespace ardenfall
