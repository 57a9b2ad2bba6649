/*
 * Forwards each call to the clock or generator of the current engine world. The world is looked up
 * anew every time, so no pointer outlives a change of world.
 */
#include "battle/core/match/engine_clock.h"

#include "engine/core/world.h"

namespace ardenfall::engine_clock {

float Time() {
    auto* w = engine::World::currentOrNull();
    return w ? w->time().time() : 0.0f;
}
float DeltaTime() {
    auto* w = engine::World::currentOrNull();
    return w ? w->time().deltaTime() : 0.0f;
}
float FixedDeltaTime() {
    auto* w = engine::World::currentOrNull();
    return w ? w->time().fixedDeltaTime() : 0.0f;
}
float UnscaledDeltaTime() {
    auto* w = engine::World::currentOrNull();
    return w ? w->time().unscaledDeltaTime() : 0.0f;
}
// Without a world the result is min, not 0: RandomRange(3, 7) gives 3, which keeps it inside the
// caller's range.
std::int32_t RandomRange(std::int32_t min, std::int32_t max) {
    auto* w = engine::World::currentOrNull();
    return w ? w->random().range(min, max) : min;
}
float RandomRange(float min, float max) {
    auto* w = engine::World::currentOrNull();
    return w ? w->random().range(min, max) : min;
}
// Without a world the scale is dropped, not kept for a world made later.
void SetTimeScale(float scale) {
    if (auto* w = engine::World::currentOrNull()) w->time().setTimeScale(scale);
}

}  // namespace ardenfall::engine_clock
