#pragma once
// The rules of the battle input that need no frame: which of the player's units a tap picks,
// when a drag counts as a camera swipe, when two releases are a double tap, and when a tap
// belongs to the per-kind stance panel. The battle interface (UserInterface) applies them to
// the frame's pointers.
#include <cstdint>
#include <span>
#include <vector>

#include "battle/core/fwd.h"
#include "engine/render/vec2.h"

namespace ardenfall::battle_input {

// A unit is picked only this close to the pointer (world units, in x and y).
inline constexpr float kPickRadius = 2.0f;
// A touch moving faster than this in x (world units per second) drags the camera.
inline constexpr float kSwipeSpeed = 5.0f;
// Two releases on the battlefield closer than this (seconds) are a double tap.
inline constexpr float kDoubleTapSeconds = 0.6f;
// A tap this close to the per-kind stance panel (half extents, world units) is the panel's.
inline constexpr float kStancePanelHalfWidth = 1.75f;
inline constexpr float kStancePanelHalfHeight = 0.8f;

// Statues and the dead are never picked.
bool CanBePicked(const Unit& unit);
// Where a unit is drawn: its position plus its skeleton object's local offset.
engine::Vec2 DrawnOrigin(const Unit& unit);
// The nearest pickable candidate to the world point within kPickRadius; at equal distance the
// earlier one in the list. Null when none is near enough.
Unit* NearestCandidate(std::span<Unit* const> candidates, engine::Vec2 worldPoint);
// The units a tap may pick: the local player's own units of its side (team player 1 or 2).
const std::vector<Unit*>& Candidates(const Team& side, std::int32_t playerId);

// A touch's horizontal speed from its x travel in world units over dt seconds; a touch that
// did not move, or no time, is no swipe.
bool IsSwipe(float worldDeltaX, float deltaTime);
bool IsDoubleTap(float now, float lastTapTime);
bool IsOnStancePanel(engine::Vec2 worldPoint, engine::Vec2 panelPosition);

}  // namespace ardenfall::battle_input
