/*
 * Drives skeleton figures and scene objects for scripted clips, passing over a null actor or a
 * figure without its skeleton instead of crashing. The animation queries go through Current, so a
 * missing figure simply matches no name and has played 0. The figure versions of Show, Local,
 * Place and Move turn the figure into its object through ObjectOf and share the object version.
 * Subscribe layers a new handler over those already on a figure's event slot.
 */
#include "frontend/showcase/clip_actors.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "platform/skeleton/animation.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton_renderer.h"

namespace ardenfall::clip {

const platform::TrackEntry* Current(Figure* figure, int track) {
    return figure && figure->hasSkeleton() ? figure->state().getCurrent(track) : nullptr;
}

bool Is(Figure* figure, const std::string& name) {
    const platform::TrackEntry* entry = Current(figure);
    return entry && entry->name() == name;
}

float Played(Figure* figure) {
    const platform::TrackEntry* entry = Current(figure);
    // An entry without length would divide by zero below; it counts as not started, so
    // PlayedAtLeast is false for it with any fraction above 0.
    if (!entry || entry->duration() <= 0) return 0;
    return entry->animationTime() / entry->duration();
}

bool PlayedAtLeast(Figure* figure, const std::string& name, float fraction) {
    return Is(figure, name) && Played(figure) >= fraction;
}

void Plays(Figure* figure, const std::string& name, int track) {
    if (figure && figure->hasSkeleton()) figure->state().setAnimation(track, name, false);
}

void Loops(Figure* figure, const std::string& name, int track) {
    if (figure && figure->hasSkeleton()) figure->state().setAnimation(track, name, true);
}

void PlaysThenLoops(Figure* figure, const std::string& first, const std::string& then, float delay) {
    if (!figure || !figure->hasSkeleton()) return;
    platform::TrackEntry* entry = figure->state().setAnimation(0, first, false);
    // A negative delay picks the length of `first`: at 1.2 s, `then` is queued with 1.2. A delay
    // of 0 counts as given and is handed on as 0.
    figure->state().addAnimation(0, then, true, delay >= 0 ? delay : entry ? entry->duration() : 0.0f);
}

void Show(engine::Object* object, bool shown) {
    if (object) object->setActive(shown);
}

engine::Object* ObjectOf(Figure* figure) { return figure ? &figure->gameObject() : nullptr; }

void Show(Figure* figure, bool shown) { Show(ObjectOf(figure), shown); }

engine::Vec3 Local(const engine::Object* object) { return object ? object->transform().localPosition() : engine::Vec3{}; }

engine::Vec3 Local(Figure* figure) { return Local(ObjectOf(figure)); }

void Place(engine::Object* object, engine::Vec3 at) {
    if (object) object->transform().setLocalPosition(at);
}

void Place(Figure* figure, engine::Vec3 at) { Place(ObjectOf(figure), at); }

void Move(engine::Object* object, engine::Vec3 velocity) {
    if (!object) return;
    const float dt = engine::World::current().time().deltaTime();
    const engine::Vec3 p = object->transform().localPosition();
    // velocity.z is ignored and z is reset even at zero velocity, so a depth set through Place
    // lasts only until the first Move.
    object->transform().setLocalPosition({p.x + velocity.x * dt, p.y + velocity.y * dt, 0});
}

void Move(Figure* figure, engine::Vec3 velocity) { Move(ObjectOf(figure), velocity); }

float Distance(engine::Vec3 a, engine::Vec3 b) {
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return std::sqrt(x * x + y * y + z * z);
}

void Aim(Figure* figure, float rotation) {
    if (!figure || !figure->hasSkeleton()) return;
    figure->setBoneRotation(figure->skeletonData().findBone("bone3"), rotation);
}

bool IsHit(const platform::AnimationEvent& e, bool withCast) {
    return e.name == "Hit" || e.name == "hit" || (withCast && e.name == "Cast");
}

void Subscribe(Figure* figure, std::shared_ptr<bool> life, EventHandler handler) {
    if (!figure || !figure->hasSkeleton()) return;
    platform::AnimationState& tracks = figure->state();
    // The old handler is moved out before the slot is overwritten and then lives inside the new
    // one, so events still reach it first.
    auto earlier = std::move(tracks.onEvent);
    tracks.onEvent = [life = std::move(life), earlier = std::move(earlier), handler = std::move(handler)](
                         platform::TrackEntry& entry, const platform::AnimationEvent& e) {
        if (earlier) earlier(entry, e);
        // The token is read at each event, after the earlier handler ran. Clearing it mutes this
        // handler alone; the earlier ones in the chain go on.
        if (*life) handler(entry, e);
    };
}

}  // namespace ardenfall::clip
