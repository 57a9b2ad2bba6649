// Cost of one fixed physics step of an offline battle: 200 unit bodies walking on drag,
// each with a box collider on a layer that does not push itself, plus 20 trigger arrows
// flying through them. The baseline is the same bodies without colliders, so the pair
// shows what broad phase, contacts and triggers cost on top of integration.
#include <benchmark/benchmark.h>

#include "engine/physics/physics_world.h"

namespace {

struct Battle {
    std::vector<engine::BodyId> units;
    std::vector<engine::BodyId> arrows;
};

Battle build(engine::PhysicsWorld& world, int bodies, bool colliders) {
    Battle battle;
    int unitLayer = *world.layers().add("BodySpaceCollider");
    int arrowLayer = *world.layers().add("Arrow");
    world.layers().setCollides(unitLayer, unitLayer, false);
    for (int i = 0; i < bodies; ++i) {
        engine::BodyDef def;
        def.position = {float(i % 50) * 0.6f, float(i / 50) * 0.8f};
        def.velocity = {i % 2 ? 2.0f : -2.0f, 0.0f};
        def.linearDrag = 12.0f;
        def.gravityScale = 0.0f;
        def.freezeRotation = true;
        auto body = world.createBody(def);
        battle.units.push_back(body);
        if (!colliders) continue;
        engine::ColliderDef c;
        c.size = {0.5f, 1.6f};
        c.layer = unitLayer;
        (void)world.createCollider(body, c);
    }
    if (!colliders) return battle;
    for (int i = 0; i < 20; ++i) {
        engine::BodyDef def;
        def.position = {float(i) * 1.5f, 1.0f};
        def.velocity = {8.0f, 0.0f};
        def.gravityScale = 0.0f;
        auto arrow = world.createBody(def);
        battle.arrows.push_back(arrow);
        engine::ColliderDef c;
        c.size = {0.6f, 0.05f};
        c.isTrigger = true;
        c.layer = arrowLayer;
        (void)world.createCollider(arrow, c);
    }
    return battle;
}

void stepWorld(benchmark::State& state, bool colliders) {
    engine::PhysicsWorld world({0.0f, -9.81f});
    Battle battle = build(world, int(state.range(0)), colliders);
    int triggers = 0;
    world.setContactListener([&](const engine::ContactEvent&) { ++triggers; });
    int step = 0;
    for (auto _ : state) {
        // Units keep running (a run force every step, as the unit logic does: 2 units/s
        // against drag 12); arrows are fired again every 100 steps.
        for (size_t i = 0; i < battle.units.size(); ++i) world.addForce(battle.units[i], {i % 2 ? 24.0f : -24.0f, 0.0f});
        if (++step % 100 == 0)
            for (size_t i = 0; i < battle.arrows.size(); ++i) world.setPosition(battle.arrows[i], {float(i) * 1.5f, 1.0f});
        world.step(0.02f);
        benchmark::DoNotOptimize(triggers);
    }
}

void BM_PhysicsStep200Bodies(benchmark::State& state) { stepWorld(state, true); }
void BM_PhysicsStep200BodiesNoColliders(benchmark::State& state) { stepWorld(state, false); }

}  // namespace

BENCHMARK(BM_PhysicsStep200Bodies)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep200BodiesNoColliders)->Arg(200)->Unit(benchmark::kMicrosecond);
