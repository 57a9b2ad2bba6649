// One fixed step of the component path: 200 unit objects, each with a Rigidbody2D and a
// BoxCollider2D, run through the world's frame (transform sync, collider outline check,
// the physics step, write-back). Compare with BM_PhysicsStep200Bodies for the sync cost.
#include <benchmark/benchmark.h>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody_2d.h"

namespace {

void BM_PhysicsScene200Units(benchmark::State& state) {
    engine::World world;
    engine::PhysicsScene physics(world);
    int units = physics.layer("BodySpaceCollider");
    physics.layers().setCollides(units, units, false);
    std::vector<engine::Rigidbody2D*> bodies;
    for (int i = 0; i < int(state.range(0)); ++i) {
        engine::Object& o = world.createObject("Unit");
        o.setLayer(units);
        o.transform().setPosition({float(i % 50) * 0.6f, float(i / 50) * 0.8f, 0.0f});
        auto& rb = o.addComponent<engine::Rigidbody2D>();
        rb.setGravityScale(0.0f);
        rb.setDrag(12.0f);
        rb.setFreezeRotation(true);
        o.addComponent<engine::BoxCollider2D>().setSize({0.5f, 1.6f});
        bodies.push_back(&rb);
    }
    world.time().setFixedDeltaTime(0.02f);
    for (auto _ : state) {
        for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->addForce({i % 2 ? 24.0f : -24.0f, 0.0f});
        world.step(0.02f);  // one frame, one fixed step
    }
}

}  // namespace

BENCHMARK(BM_PhysicsScene200Units)->Arg(200)->Unit(benchmark::kMicrosecond);
