/*
 * Moves scene effects once per frame, each from its own update. The cloud, the depth correction
 * and the unit follower work from the objects they point at; the tether runs only between Init and
 * its end time and then switches its object off.
 */
#include "startup/effects/scene_effects.h"

#include "battle/core/field/render_layer.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/line_renderer.h"

namespace ardenfall {

void Cloud::start() { speed = world().random().range(minSpeed, maxSpeed); }

void Cloud::update() {
    transform().translate(engine::Vec3{-speed * MatchHandle::deltaTime(), 0, 0});
    if (!right) return;
    engine::Vec3 p = transform().position();
    if (!left || p.x < left->transform().position().x) {
        // Sets x to the marker exactly, dropping any overshoot; y and z are kept.
        p.x = right->transform().position().x;
        transform().setPosition(p);
    }
}

void CorrectDepth::update() {
    if (target) RenderLayer::SetRenderLayer(&gameObject(), target, 0.0f);
}

void FollowUnit::update() {
    if (!unit) return;
    const engine::Vec3 u = unit->transform().position();
    transform().setPosition({u.x + offset.x, u.y + offset.y, u.y + offset.z});
}

void TeaTher::Init(Unit* target, float duration, engine::Vec3 pos) {
    unit = target;
    // A duration of 2 given at match time 10 ends the tether at the first update at 12 or later.
    time = MatchHandle::time() + duration;
    transform().setPosition(pos);
    shouldUpdate = true;
    if (line) line->setPosition(0, {pos.x, pos.y});
}

void TeaTher::update() {
    if (!shouldUpdate) return;
    if (time <= MatchHandle::time()) {
        gameObject().setActive(false);
        shouldUpdate = false;
        return;
    }
    if (line && unit) {
        const engine::Vec3 u = unit->transform().position();
        line->setPosition(1, {u.x, u.y});
        line->setPositionCount(2);
    }
}

}  // namespace ardenfall
