#pragma once
// Small helpers the scripted showcase clips share to drive their actors: animations on a
// figure's tracks, how far one has played, moves by a velocity and event subscriptions.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/vec3.h"

namespace engine {
class Object;
}
namespace platform {
class SkeletonRenderer;
class TrackEntry;
struct AnimationEvent;
}  // namespace platform

namespace ardenfall::clip {

using Figure = platform::SkeletonRenderer;

// The current entry of a track, or none (also for a figure without its skeleton yet).
const platform::TrackEntry* Current(Figure* figure, int track = 0);
// Whether the current animation of track 0 is `name`.
bool Is(Figure* figure, const std::string& name);
// How far the current entry of track 0 has played: its animation time over its end (0 without one).
float Played(Figure* figure);
// Whether its current animation is `name` and has played at least `fraction` of its end.
bool PlayedAtLeast(Figure* figure, const std::string& name, float fraction);

void Plays(Figure* figure, const std::string& name, int track = 0);
void Loops(Figure* figure, const std::string& name, int track = 0);
// Plays `first`, then loops `then` after one play of it (or after `delay` when given).
void PlaysThenLoops(Figure* figure, const std::string& first, const std::string& then, float delay = -1);

void Show(engine::Object* object, bool shown);
void Show(Figure* figure, bool shown);
engine::Object* ObjectOf(Figure* figure);
engine::Vec3 Local(const engine::Object* object);
engine::Vec3 Local(Figure* figure);
void Place(engine::Object* object, engine::Vec3 at);
void Place(Figure* figure, engine::Vec3 at);
// Moves by velocity x the frame's duration in the parent's local space; z := 0.
void Move(engine::Object* object, engine::Vec3 velocity);
void Move(Figure* figure, engine::Vec3 velocity);
float Distance(engine::Vec3 a, engine::Vec3 b);
// Sets the figure's bone "bone3" (the aim) to `rotation` degrees.
void Aim(Figure* figure, float rotation);

// Whether an event is one of the hits that drive a script.
bool IsHit(const platform::AnimationEvent& e, bool withCast = true);

using EventHandler = std::function<void(platform::TrackEntry&, const platform::AnimationEvent&)>;
// Adds `handler` to the figure's animation events after the ones already there; it stops
// with the owner's life token.
void Subscribe(Figure* figure, std::shared_ptr<bool> life, EventHandler handler);

}  // namespace ardenfall::clip
